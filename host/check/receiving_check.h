#pragma once

#include "core/datastore_config.h"
#include "host/check/check_list.h"

namespace palvo::host {

// The receiving store: its ODBC driver, for SQLite the store file (present,
// never created, writable), the login with both connect forms, on MariaDB
// and MySQL a node that is ready for statements, every table with its
// columns in the order the record classes bind them and, on MariaDB and
// MySQL, the collation the lookups need.
void CheckReceivingStore(const DataStoreConfig& config, CheckList& list);

}  // namespace palvo::host
