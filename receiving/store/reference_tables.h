#pragma once

#include <cstdint>
#include <string>

#include "core/odbc/odbc_recordset.h"

// Record classes of the receiving reference tables. Members are named after
// their columns and exchanged in the tables' column order.
namespace palvo {

class config02odbc : public OdbcRecordset {
 public:
  explicit config02odbc(OdbcDatabase& database) : OdbcRecordset(database) {}
  void DoFieldExchange(FieldExchange& fx) override;

  std::int32_t UniqueID = 0;
  std::int32_t ConfigID = 0;
  std::int32_t ElementID = 0;
  std::int32_t ElementType = 0;
  std::string ElementText;
  std::string ElementMemo;
  std::int32_t ElementLong = 0;
  OptionalDateTime ElementDate;
  std::string Descr;
  std::int32_t DeletedRecord = 0;

 protected:
  const char* TableName() const override { return "config"; }
};

// Vendors and customers share their fifteen columns.
class PartyRecord : public OdbcRecordset {
 public:
  using OdbcRecordset::OdbcRecordset;
  void DoFieldExchange(FieldExchange& fx) override;

  std::int32_t UniqueID = 0;
  std::string ID;
  std::int32_t Status = 0;
  std::string Descr;
  std::string Addr1;
  std::string Addr2;
  std::string City;
  std::string State;
  std::string Postal;
  std::string Phone;
  std::string Fax;
  std::string Contact;
  std::string Message1;
  std::string Message2;
  std::int32_t DeletedRecord = 0;
};

class vendor01odbc : public PartyRecord {
 public:
  using PartyRecord::PartyRecord;

 protected:
  const char* TableName() const override { return "vendor"; }
};

class customer02odbc : public PartyRecord {
 public:
  using PartyRecord::PartyRecord;

 protected:
  const char* TableName() const override { return "customer"; }
};

class item01odbc : public OdbcRecordset {
 public:
  explicit item01odbc(OdbcDatabase& database) : OdbcRecordset(database) {}
  void DoFieldExchange(FieldExchange& fx) override;

  std::int32_t UniqueID = 0;
  std::string ID;
  std::int32_t LocationID = 0;
  std::string Descr;
  std::int32_t Retail = 0;  // thousandths
  std::int32_t Status = 0;
  std::string UM;
  std::int32_t UMMult = 0;
  std::int32_t ClassID = 0;
  std::int32_t InvType = 0;
  std::string LotSerial;
  std::string SiteID;
  std::int32_t StockedItem = 0;
  std::int32_t Price1 = 0;
  std::int32_t Price2 = 0;
  std::int32_t Price3 = 0;
  std::int32_t Cost = 0;  // thousandths
  std::int32_t Weight = 0;
  std::int32_t WeightQty = 0;
  std::string Message;
  std::int32_t AltN1 = 0;
  std::int32_t AltN2 = 0;
  std::int32_t AltN3 = 0;
  std::string AltDesc1;
  std::string AltDesc2;
  std::string AltDesc3;
  std::int32_t DeletedRecord = 0;

 protected:
  const char* TableName() const override { return "item"; }
};

// Vendor items and customer items differ only in their second column.
class vendoritem01odbc : public OdbcRecordset {
 public:
  explicit vendoritem01odbc(OdbcDatabase& database) : OdbcRecordset(database) {}
  void DoFieldExchange(FieldExchange& fx) override;

  std::int32_t UniqueID = 0;
  std::int32_t VendorID = 0;
  std::string ID;
  std::int32_t ItemID = 0;
  std::int32_t Status = 0;
  std::string Descr;
  std::string Message1;
  std::string Message2;
  std::int32_t DeletedRecord = 0;

 protected:
  const char* TableName() const override { return "vendoritem"; }
};

class customeritem01odbc : public OdbcRecordset {
 public:
  explicit customeritem01odbc(OdbcDatabase& database) : OdbcRecordset(database) {}
  void DoFieldExchange(FieldExchange& fx) override;

  std::int32_t UniqueID = 0;
  std::int32_t CustomerID = 0;
  std::string ID;
  std::int32_t ItemID = 0;
  std::int32_t Status = 0;
  std::string Descr;
  std::string Message1;
  std::string Message2;
  std::int32_t DeletedRecord = 0;

 protected:
  const char* TableName() const override { return "customeritem"; }
};

}  // namespace palvo
