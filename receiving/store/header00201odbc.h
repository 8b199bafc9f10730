#pragma once

#include <cstdint>
#include <string>

#include "core/odbc/odbc_recordset.h"

namespace palvo {

// A row of the header002 table; members are named after its columns and exchanged
// in the table's column order.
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

}  // namespace palvo
