#pragma once

#include <cstdint>

#include "asset/store/dao_recordset.h"

// A record class of the asset data store: it binds its columns by name in
// the order of its DoFieldExchange. A new object holds 0 in every number,
// empty texts and no dates.
namespace palvo::asset {

// The key the database assigned last on this connection, opened with
// "select @@identity as ID".
class identity01daoRS : public DaoRecordset {
 public:
  using DaoRecordset::DaoRecordset;
  void DoFieldExchange(FieldExchange& fx) override;

  std::int32_t ID = 0;
};

}  // namespace palvo::asset
