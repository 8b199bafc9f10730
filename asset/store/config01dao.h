#pragma once

#include <cstdint>
#include <string>

#include "asset/store/dao_recordset.h"

// A record class of the asset data store: it binds its columns by name in
// the order of its DoFieldExchange. A new object holds 0 in every number,
// empty texts and no dates.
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

}  // namespace palvo::asset
