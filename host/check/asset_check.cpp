/*
 * Tests whether the asset store fits the plug-in and puts each finding in the caller's CheckList.
 * The DBType, the form of the path and the opening of the store come first, and a failure there
 * ends the check, since the later steps need an open store. The tables and the recorded version
 * are then read through that one connection, and a table that fails does not keep the next from
 * being checked.
 */
#include "host/check/asset_check.h"

#include <sqlite3.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "asset/store/asset_records.h"
#include "asset/store/sqlite_database.h"
#include "asset/store/sqlite_error.h"
#include "core/platform/path_form.h"
#include "core/schema_version.h"
#include "core/text.h"
#include "host/check/column_names.h"
#include "host/check/schema_version_check.h"

namespace palvo::host {
namespace {

// The result columns of "SELECT * FROM table WHERE 1=0", or why the table
// cannot be read. `table` is one of the plug-in's own table names.
bool SqliteColumnNames(asset::SqliteDatabase& db, const std::string& table,
                       std::set<std::string>& names, std::string& problem) {
  // The statement is prepared but never stepped: preparing it already fails on a missing table and
  // otherwise makes the column names known.
  const std::string sql = "SELECT * FROM " + table + " WHERE 1=0";
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db.Handle(), sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    // The message is copied before the finalize call, as later calls on the same connection may
    // replace it.
    problem = sqlite3_errmsg(db.Handle());
    sqlite3_finalize(statement);
    return false;
  }
  for (int i = 0; i < sqlite3_column_count(statement); ++i) {
    // Names are kept in lower case because SQLite ignores letter case in them; CheckTable lowers
    // the bound names to match.
    names.insert(ToLower(sqlite3_column_name(statement, i)));
  }
  sqlite3_finalize(statement);
  return true;
}

// The version the store records, nullopt when it records none.
std::optional<int> RecordedVersion(asset::SqliteDatabase& db) {
  sqlite3_stmt* statement = nullptr;
  std::optional<int> version;
  // A query that cannot be prepared, a result without a row and a NULL all give nullopt. The order
  // matters, since a column may be read only after a step returned a row.
  if (sqlite3_prepare_v2(db.Handle(), kSchemaVersionQuery, -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_type(statement, 0) != SQLITE_NULL) {
    version = sqlite3_column_int(statement, 0);
  }
  sqlite3_finalize(statement);
  return version;
}

void CheckTable(asset::SqliteDatabase& db, const std::string& table, Record* record,
                CheckList& list) {
  const std::string name = "table " + table;
  std::set<std::string> found;
  std::string problem;
  if (!SqliteColumnNames(db, table, found, problem)) {
    list.Fail(name,
              "cannot be read (" + problem + "); create it as schema/asset.sqlite.sql gives it");
    return;
  }
  // Without a record there are no bound columns to compare, so being readable is enough.
  if (record == nullptr) {
    list.Pass(name, "present");
    return;
  }
  std::vector<std::string> missing;
  for (const std::string& column : BoundColumns(*record)) {
    if (found.count(ToLower(column)) == 0) missing.push_back(column);
  }
  if (!missing.empty()) {
    std::string columns;
    // All missing columns go into one finding, so two of them read as "a, b".
    for (const std::string& column : missing) columns += (columns.empty() ? "" : ", ") + column;
    list.Fail(name, "lacks " + columns + "; add them as schema/asset.sqlite.sql gives them");
    return;
  }
  list.Pass(name, "has every column the plug-in binds");
}

}  // namespace

void CheckAssetStore(const DataStoreConfig& config, CheckList& list) {
  // DBType Access stands for a store that is opened through SQLite below.
  if (config.DbType() != "Access") {
    list.Fail("data store",
              "the asset plug-in needs DBType Access, the settings say " + config.DbType());
    return;
  }
  // An empty path passes this test and goes on to Open.
  if (!config.AccessPath.empty() && !IsAbsolutePath(config.AccessPath)) {
    list.Fail("asset store", "Path must be an absolute path, not \"" + config.AccessPath +
                                 "\": Fore and Aft do nothing and return -2; give the store "
                                 "file's full path");
    return;
  }
  asset::SqliteDatabase db;
  try {
    db.Open(config.AccessPath);
  } catch (const asset::SqliteError& error) {
    list.Fail("asset store", config.AccessPath + " cannot be opened (" + error.Description() +
                                 "); the user that runs conduit must own the store and its "
                                 "folder (chown palvo: it writes the store, its journal and "
                                 "its lock file); a missing store is made from "
                                 "schema/asset.sqlite.sql, a wrong Path corrected");
    return;
  }
  list.Pass("asset store", config.AccessPath + " opens");
  // These records serve only to give CheckTable the column names they bind.
  asset::config01dao config_record(db);
  asset::master03dao master_record(db);
  CheckTable(db, "config", &config_record, list);
  CheckTable(db, "master001", &master_record, list);
  for (const char* table : {"detail001", "hhmodconfig", "hhmodmaster001"}) {
    CheckTable(db, table, nullptr, list);
  }
  CheckSchemaVersion(RecordedVersion(db), "asset", "sqlite", list);
}

}  // namespace palvo::host
