#pragma once

#include <cstdint>
#include <string>

#include "asset/store/dao_recordset.h"

// The record classes of the asset data store, one per table or query. Each
// binds its columns by name in the order of its DoFieldExchange. A new object
// holds 0 in every number, empty texts and no dates.
namespace palvo::asset {

// Table config: locations (257), departments (258), custodians (259).
class config01dao : public DaoRecordset {
 public:
  using DaoRecordset::DaoRecordset;
  void DoFieldExchange(FieldExchange& fx) override;

  std::int32_t UniqueID = 0;
  std::int32_t ConfigID = 0;
  std::int32_t ElementID = 0;
  std::int16_t ElementType = 0;
  std::string ElementText;
  std::string ElementMemo;
  std::int32_t ElementLong = 0;
  OptionalDateTime ElementDate;
  std::string Descr;
  std::int16_t DeletedRecord = 0;

 protected:
  const char* TableName() const override { return "config"; }
};

// The key the database assigned last on this connection, opened with
// "select @@identity as ID".
class identity01daoRS : public DaoRecordset {
 public:
  using DaoRecordset::DaoRecordset;
  void DoFieldExchange(FieldExchange& fx) override;

  std::int32_t ID = 0;
};

// Table master001: the asset master list.
class master03dao : public DaoRecordset {
 public:
  using DaoRecordset::DaoRecordset;
  void DoFieldExchange(FieldExchange& fx) override;

  std::int16_t ModuleCode = 0;
  std::int16_t Version = 0;
  std::int32_t UniqueID = 0;
  std::int32_t DeptID = 0;
  std::int32_t LocationID = 0;
  std::int32_t ConditionID = 0;
  std::int32_t CustodianID = 0;
  std::int32_t LastOperatorID = 0;
  OptionalDateTime FirstScanDateTime;
  OptionalDateTime LastScanDateTime;
  std::string ID;
  std::string Descr;
  std::string ModelNo;
  std::string SerialNo;
  std::string Notes;
  std::int16_t DeletedRecord = 0;

 protected:
  const char* TableName() const override { return "master001"; }
};

// One row of the asset export query: an asset with its scan, or with the
// mark that it was not scanned.
class masterexport04dao : public DaoRecordset {
 public:
  using DaoRecordset::DaoRecordset;
  void DoFieldExchange(FieldExchange& fx) override;

  std::string ID;
  std::int32_t DeptID = 0;
  std::string DeptDescr;
  std::string Descr;
  std::int32_t LocationID = 0;
  std::string LocationDescr;
  std::string ModelNo;
  std::string SerialNo;
  std::int32_t CustodianID = 0;
  std::string CustodianDescr;
  std::string ScannedYN;
  OptionalDateTime ScanDateTime;
};

}  // namespace palvo::asset
