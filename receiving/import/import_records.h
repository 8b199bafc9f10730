#pragma once

#include "core/odbc/odbc_database.h"
#include "receiving/store/change_tables.h"
#include "receiving/store/code_key_rows.h"
#include "receiving/store/identity01odbcRS.h"
#include "receiving/store/reference_tables.h"

namespace palvo {

// The record objects of one import pass, all on the pass's session.
struct ImportRecords {
  explicit ImportRecords(OdbcDatabase& database)
      : vendor(database),
        config(database),
        customer(database),
        item(database),
        vendoritem(database),
        customeritem(database),
        identity(database),
        codes(database) {}
  vendor01odbc vendor;
  config02odbc config;
  customer02odbc customer;
  item01odbc item;
  vendoritem01odbc vendoritem;
  customeritem01odbc customeritem;
  identity01odbcRS identity;
  CodeKeyRows codes;  // the set-wise lookups of codes
};

}  // namespace palvo
