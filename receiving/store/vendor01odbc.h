#pragma once

#include "receiving/store/party_record.h"

namespace palvo {

// A row of the vendor table; members are named after its columns and exchanged
// in the table's column order.
class vendor01odbc : public PartyRecord {
 public:
  using PartyRecord::PartyRecord;

 protected:
  const char* TableName() const override { return "vendor"; }
};

}  // namespace palvo
