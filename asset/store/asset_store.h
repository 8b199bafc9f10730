#pragma once

#include <string>

#include "asset/store/sqlite_database.h"
#include "asset/store/sqlite_error.h"
#include "core/datastore_config.h"
#include "core/status.h"

// Opening the asset data store and reporting a failed database step, shared
// by the import and the export processor.
namespace palvo::asset {

// Opens `database` on the settings' Access path (the setting "Path").
// Returns 0, or -2 without a box when the file cannot be opened (a note
// names the path and the reason).
Status OpenDataStore(const DataStoreConfig& config, SqliteDatabase& database);

// The two boxes of a failed database step: "Palvo conduit: Failure: " with
// the statement prepared last, then the error's source and description.
void ReportDaoFailure(const std::string& sql_text, const SqliteError& error);

}  // namespace palvo::asset
