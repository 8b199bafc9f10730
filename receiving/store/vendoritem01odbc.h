#pragma once

#include <cstdint>
#include <string>

#include "core/odbc/odbc_recordset.h"

namespace palvo {

// Vendor items and customer items differ only in their second column.
class vendoritem01odbc : public OdbcRecordset {
 public:
  explicit vendoritem01odbc(OdbcDatabase& database) : OdbcRecordset(database) {}
  void DoFieldExchange(FieldExchange& fx) override;

  std::int32_t UniqueID = 0;
  std::int32_t VendorID = 0;
  std::string ID;
  std::int32_t ItemID = 0;
  std::int32_t Status = 0;
  std::string Descr;
  std::string Message1;
  std::string Message2;
  std::int32_t DeletedRecord = 0;

 protected:
  const char* TableName() const override { return "vendoritem"; }
};

}  // namespace palvo
