#pragma once

#include <cstdint>

#include "core/odbc/odbc_recordset.h"

namespace palvo {

// Opened on "select @@identity as ID" right after a row was added.
class identity01odbcRS : public OdbcRecordset {
 public:
  explicit identity01odbcRS(OdbcDatabase& database) : OdbcRecordset(database) {}
  void DoFieldExchange(FieldExchange& fx) override;

  std::int32_t ID = 0;

 protected:
  const char* TableName() const override { return "ID"; }
  const char* KeyColumn() const override { return nullptr; }
};

}  // namespace palvo
