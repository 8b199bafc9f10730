#pragma once

#include <cstdint>
#include <string>

#include "core/odbc/odbc_recordset.h"

namespace palvo {

// A row of the line002 table; members are named after its columns and exchanged
// in the table's column order.
class line00201odbc : public OdbcRecordset {
 public:
  explicit line00201odbc(OdbcDatabase& database) : OdbcRecordset(database) {}
  void DoFieldExchange(FieldExchange& fx) override;

  std::int32_t ModuleCode = 0;
  std::int32_t Version = 0;
  std::int32_t HeaderID = 0;
  std::int32_t Line = 0;
  OptionalDateTime EntryDateTime;
  std::int32_t QtyEntered = 0;     // thousandths
  std::int32_t QtyActual = 0;      // thousandths
  std::int32_t WeightEntered = 0;  // thousandths
  std::int32_t WeightActual = 0;   // thousandths
  std::int32_t EntryMode = 0;
  std::string Scan;
  std::string VendorItem;
  std::int32_t ItemID = 0;
  std::int32_t Status = 0;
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
  std::int32_t EntryCount = 0;

 protected:
  const char* TableName() const override { return "line002"; }
  const char* KeyColumn() const override { return nullptr; }  // lines have no key of their own
};

}  // namespace palvo
