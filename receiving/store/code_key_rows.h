#pragma once

#include <cstdint>
#include <string>

#include "core/odbc/odbc_recordset.h"

namespace palvo {

// The key and the code of rows looked up by their codes: "SELECT UniqueID,
// <code column> from ...". Read only.
class CodeKeyRows : public OdbcRecordset {
 public:
  explicit CodeKeyRows(OdbcDatabase& database) : OdbcRecordset(database) {}
  void DoFieldExchange(FieldExchange& fx) override;

  std::int32_t UniqueID = 0;
  std::string Code;

 protected:
  const char* TableName() const override { return ""; }
  const char* KeyColumn() const override { return nullptr; }
};

}  // namespace palvo
