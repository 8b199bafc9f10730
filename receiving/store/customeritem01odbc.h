#pragma once

#include <cstdint>
#include <string>

#include "core/odbc/odbc_recordset.h"

namespace palvo {

// A row of the customeritem table; members are named after its columns and exchanged
// in the table's column order.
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
