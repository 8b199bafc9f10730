#pragma once

#include <cstdint>
#include <string>

#include "core/odbc/odbc_recordset.h"

// Record classes of the receipts the hand-helds bring back: one header per
// receipt, its lines, and each line's details. The export only reads them.
namespace palvo {

class header00201odbc : public OdbcRecordset {
 public:
  explicit header00201odbc(OdbcDatabase& database) : OdbcRecordset(database) {}
  void DoFieldExchange(FieldExchange& fx) override;

  std::int32_t ModuleCode = 0;
  std::int32_t Version = 0;
  std::int32_t Status = 0;  // 0 not yet exported, 1 exported
  std::int32_t Type = 0;
  std::int32_t UniqueID = 0;
  std::string PO;
  std::int32_t VendorID = 0;
  std::int32_t UserID = 0;
  std::int32_t LocationID1 = 0;
  std::int32_t LocationID2 = 0;
  std::int32_t WeightEntered = 0;  // thousandths
  std::int32_t WeightSum = 0;      // thousandths
  std::int32_t LineCount = 0;
  std::int32_t EntryCount = 0;
  std::int32_t QtyEntered = 0;  // thousandths
  std::int32_t QtyActual = 0;   // thousandths
  OptionalDateTime FirstEntryDateTime;
  OptionalDateTime LastEntryDateTime;
  std::string Descr;

 protected:
  const char* TableName() const override { return "header002"; }
};

class line00201odbc : public OdbcRecordset {
 public:
  explicit line00201odbc(OdbcDatabase& database) : OdbcRecordset(database) {}
  void DoFieldExchange(FieldExchange& fx) override;

  std::int32_t ModuleCode = 0;
  std::int32_t Version = 0;
  std::int32_t HeaderID = 0;
  std::int32_t Line = 0;
  OptionalDateTime EntryDateTime;
  std::int32_t QtyEntered = 0;     // thousandths
  std::int32_t QtyActual = 0;      // thousandths
  std::int32_t WeightEntered = 0;  // thousandths
  std::int32_t WeightActual = 0;   // thousandths
  std::int32_t EntryMode = 0;
  std::string Scan;
  std::string VendorItem;
  std::int32_t ItemID = 0;
  std::int32_t Status = 0;
  std::string Descr;
  std::string NoteDescr;
  std::int32_t LocationID1 = 0;
  std::int32_t LocationID2 = 0;
  std::int32_t RefN1 = 0;
  std::int32_t RefN2 = 0;
  std::int32_t RefN3 = 0;
  std::string Ref1;
  std::string Ref2;
  std::string Ref3;
  std::int32_t EntryCount = 0;

 protected:
  const char* TableName() const override { return "line002"; }
  const char* KeyColumn() const override { return nullptr; }  // lines have no key of their own
};

class detail00202odbc : public OdbcRecordset {
 public:
  explicit detail00202odbc(OdbcDatabase& database) : OdbcRecordset(database) {}
  void DoFieldExchange(FieldExchange& fx) override;

  std::int32_t ModuleCode = 0;
  std::int32_t Version = 0;
  std::int32_t HeaderID = 0;
  std::int32_t Line = 0;
  std::int32_t Detail = 0;
  OptionalDateTime EntryDateTime;
  std::int32_t Weight = 0;  // thousandths
  std::int32_t Qty = 0;     // thousandths
  std::string Scan;
  std::string Descr;
  std::string NoteDescr;
  std::int32_t LocationID1 = 0;
  std::int32_t LocationID2 = 0;
  std::int32_t RefN1 = 0;
  std::int32_t RefN2 = 0;
  std::int32_t RefN3 = 0;
  std::string Ref1;
  std::string Ref2;
  std::string Ref3;

 protected:
  const char* TableName() const override { return "detail002"; }
  const char* KeyColumn() const override { return nullptr; }  // details have no key of their own
};

}  // namespace palvo
