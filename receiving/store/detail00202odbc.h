#pragma once

#include <cstdint>
#include <string>

#include "core/odbc/odbc_recordset.h"

namespace palvo {

// A row of the detail002 table; members are named after its columns and exchanged
// in the table's column order.
class detail00202odbc : public OdbcRecordset {
 public:
  explicit detail00202odbc(OdbcDatabase& database) : OdbcRecordset(database) {}
  void DoFieldExchange(FieldExchange& fx) override;

  std::int32_t ModuleCode = 0;
  std::int32_t Version = 0;
  std::int32_t HeaderID = 0;
  std::int32_t Line = 0;
  std::int32_t Detail = 0;
  OptionalDateTime EntryDateTime;
  std::int32_t Weight = 0;  // thousandths
  std::int32_t Qty = 0;     // thousandths
  std::string Scan;
  std::string Descr;
  std::string NoteDescr;
  std::int32_t LocationID1 = 0;
  std::int32_t LocationID2 = 0;
  std::int32_t RefN1 = 0;
  std::int32_t RefN2 = 0;
  std::int32_t RefN3 = 0;
  std::string Ref1;
  std::string Ref2;
  std::string Ref3;

 protected:
  const char* TableName() const override { return "detail002"; }
  const char* KeyColumn() const override { return nullptr; }  // details have no key of their own
};

}  // namespace palvo
