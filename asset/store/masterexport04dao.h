#pragma once

#include <cstdint>
#include <string>

#include "asset/store/dao_recordset.h"

// A record class of the asset data store: it binds its columns by name in
// the order of its DoFieldExchange. A new object holds 0 in every number,
// empty texts and no dates.
namespace palvo::asset {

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
