#pragma once

#include <cstdint>
#include <string>

#include "core/odbc/odbc_recordset.h"

namespace palvo {

// Vendors and customers share their fifteen columns.
class PartyRecord : public OdbcRecordset {
 public:
  using OdbcRecordset::OdbcRecordset;
  void DoFieldExchange(FieldExchange& fx) override;

  std::int32_t UniqueID = 0;
  std::string ID;
  std::int32_t Status = 0;
  std::string Descr;
  std::string Addr1;
  std::string Addr2;
  std::string City;
  std::string State;
  std::string Postal;
  std::string Phone;
  std::string Fax;
  std::string Contact;
  std::string Message1;
  std::string Message2;
  std::int32_t DeletedRecord = 0;
};

}  // namespace palvo
