#pragma once

#include <cstdint>
#include <string>

#include "core/odbc/odbc_recordset.h"

namespace palvo {

// A row of the item table; members are named after its columns and exchanged
// in the table's column order.
class item01odbc : public OdbcRecordset {
 public:
  explicit item01odbc(OdbcDatabase& database) : OdbcRecordset(database) {}
  void DoFieldExchange(FieldExchange& fx) override;

  std::int32_t UniqueID = 0;
  std::string ID;
  std::int32_t LocationID = 0;
  std::string Descr;
  std::int32_t Retail = 0;  // thousandths
  std::int32_t Status = 0;
  std::string UM;
  std::int32_t UMMult = 0;
  std::int32_t ClassID = 0;
  std::int32_t InvType = 0;
  std::string LotSerial;
  std::string SiteID;
  std::int32_t StockedItem = 0;
  std::int32_t Price1 = 0;
  std::int32_t Price2 = 0;
  std::int32_t Price3 = 0;
  std::int32_t Cost = 0;  // thousandths
  std::int32_t Weight = 0;
  std::int32_t WeightQty = 0;
  std::string Message;
  std::int32_t AltN1 = 0;
  std::int32_t AltN2 = 0;
  std::int32_t AltN3 = 0;
  std::string AltDesc1;
  std::string AltDesc2;
  std::string AltDesc3;
  std::int32_t DeletedRecord = 0;

 protected:
  const char* TableName() const override { return "item"; }
};

}  // namespace palvo
