#pragma once

#include <cstdint>
#include <string>

#include "asset/store/dao_recordset.h"

// A record class of the asset data store: it binds its columns by name in
// the order of its DoFieldExchange. A new object holds 0 in every number,
// empty texts and no dates.
namespace palvo::asset {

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

}  // namespace palvo::asset
