#pragma once

#include <cstdint>
#include <string>

#include "core/odbc/odbc_recordset.h"

namespace palvo {

// A row of the config table; members are named after its columns and exchanged
// in the table's column order.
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

}  // namespace palvo
