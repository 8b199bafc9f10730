#pragma once

#include <cstdint>

#include "core/odbc/odbc_recordset.h"

// The hand-held change tables (one row per hand-held and reference row) and
// the one-column record that reads back the key of a row just added.
namespace palvo {

// All five change tables share these six columns.
class HandheldChangeRecord : public OdbcRecordset {
 public:
  HandheldChangeRecord(OdbcDatabase& database, const char* table)
      : OdbcRecordset(database), table_(table) {}
  void DoFieldExchange(FieldExchange& fx) override;

  std::int32_t HandHeldID = 0;
  std::int32_t PCUID = 0;  // UniqueID of the reference row
  std::int32_t HHUID = 0;
  std::int32_t ModiAttrib = 0;
  std::int32_t DelAttrib = 0;
  std::int32_t ArcAttrib = 0;

 protected:
  const char* TableName() const override { return table_; }
  const char* KeyColumn() const override { return nullptr; }

 private:
  const char* table_;
};

struct hhmodvendor02odbc : HandheldChangeRecord {
  explicit hhmodvendor02odbc(OdbcDatabase& db) : HandheldChangeRecord(db, "hhmodvendor") {}
};
struct hhmoditem01odbc : HandheldChangeRecord {
  explicit hhmoditem01odbc(OdbcDatabase& db) : HandheldChangeRecord(db, "hhmoditem") {}
};
struct hhmodvendoritem02odbc : HandheldChangeRecord {
  explicit hhmodvendoritem02odbc(OdbcDatabase& db) : HandheldChangeRecord(db, "hhmodvendoritem") {}
};
struct hhmodcustomer01odbc : HandheldChangeRecord {
  explicit hhmodcustomer01odbc(OdbcDatabase& db) : HandheldChangeRecord(db, "hhmodcustomer") {}
};
struct hhmodcustomeritem01odbc : HandheldChangeRecord {
  explicit hhmodcustomeritem01odbc(OdbcDatabase& db)
      : HandheldChangeRecord(db, "hhmodcustomeritem") {}
};

}  // namespace palvo
