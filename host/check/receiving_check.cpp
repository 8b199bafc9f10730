#include "host/check/receiving_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/platform/path_form.h"
#include "core/schema_version.h"
#include "core/text.h"
#include "host/check/column_names.h"
#include "host/check/schema_version_check.h"
#include "receiving/store/change_tables.h"
#include "receiving/store/receiving_session.h"
#include "receiving/store/reference_tables.h"
#include "receiving/store/transaction_tables.h"

namespace palvo::host {
namespace {

// Driver texts never show the password; the settings' own never either.
std::string WithoutPassword(std::string text, const std::string& password) {
  if (password.empty()) return text;
  for (std::size_t at = text.find(password); at != std::string::npos;
       at = text.find(password, at)) {
    text.replace(at, password.size(), "***");
  }
  return text;
}

struct Table {
  const char* name;
  std::function<std::unique_ptr<Record>(OdbcDatabase&)> make;
};

template <class R>
std::unique_ptr<Record> Make(OdbcDatabase& db) {
  return std::make_unique<R>(db);
}

// Every table the receiving plug-in reads or writes, with its record class.
const std::vector<Table>& Tables() {
  static const std::vector<Table> tables = {
      {"config", Make<config02odbc>},
      {"vendor", Make<vendor01odbc>},
      {"item", Make<item01odbc>},
      {"vendoritem", Make<vendoritem01odbc>},
      {"customer", Make<customer02odbc>},
      {"customeritem", Make<customeritem01odbc>},
      {"header002", Make<header00201odbc>},
      {"line002", Make<line00201odbc>},
      {"detail002", Make<detail00202odbc>},
      {"hhmodvendor", Make<hhmodvendor02odbc>},
      {"hhmoditem", Make<hhmoditem01odbc>},
      {"hhmodvendoritem", Make<hhmodvendoritem02odbc>},
      {"hhmodcustomer", Make<hhmodcustomer01odbc>},
      {"hhmodcustomeritem", Make<hhmodcustomeritem01odbc>},
  };
  return tables;
}

std::string SchemaFile(const OdbcDatabase& db) {
  return std::string("schema/receiving.") + SchemaFilePart(db.engine()) + ".sql";
}

// The version the store records, nullopt when it records none.
std::optional<int> RecordedVersion(OdbcDatabase& db) {
  try {
    std::vector<std::vector<std::string>> rows = OdbcRows(db, kSchemaVersionQuery);
    if (rows.empty() || rows[0].empty() || rows[0][0].empty()) return std::nullopt;
    return std::stoi(rows[0][0]);
  } catch (const DbError&) {
    return std::nullopt;  // no palvo_schema table: made before it existed
  }
}

bool CheckDriver(const DataStoreConfig& config, CheckList& list) {
  const std::vector<std::string> drivers = InstalledOdbcDrivers();
  for (const std::string& name : drivers) {
    if (name == config.Driver) {
      list.Pass("ODBC driver", "\"" + config.Driver + "\" is installed");
      return true;
    }
  }
  list.Fail("ODBC driver", "\"" + config.Driver + "\" is not installed; installed drivers: " +
                               (drivers.empty() ? std::string("none") : DriverList(drivers)) +
                               "; set " + config.DbType() + "_Driver to one of them");
  return false;
}

// An SQLite store is a file that the passes open for writing and never
// create: it must exist, by an absolute path, and the conduit's user must be
// able to write it and its folder (where SQLite keeps its journal). Returns
// whether there is a file to log in to; nothing may create one.
bool CheckSqliteStoreFile(const DataStoreConfig& config, CheckList& list) {
  const char* name = "SQLite store";
  const std::string& path = config.DB;
  if (!IsAbsolutePath(path)) {
    list.Fail(name, "MySQL_DB must be an absolute path, not \"" + path +
                        "\": Fore and Aft do nothing and return -2; give the store file's full "
                        "path");
    return false;
  }
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    const int error = errno;
    list.Fail(name, path + " " +
                        (error == ENOENT
                             ? std::string("does not exist")
                             : "cannot be reached (" + std::string(std::strerror(error)) + ")") +
                        ": Fore and Aft return -2 (no pass creates a store); correct MySQL_DB, or "
                        "create the store: sqlite3 " +
                        path + " < schema/receiving.sqlite.sql");
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    list.Fail(name, path + " is not a file: Fore and Aft return -2; correct MySQL_DB");
    return false;
  }
  if (access(path.c_str(), R_OK | W_OK) != 0) {
    list.Fail(name, path + " cannot be written by this user (" + std::strerror(errno) +
                        "): every write of Fore and Aft fails (\"attempt to write a readonly "
                        "database\"); give the user that runs the conduit read and write access "
                        "to it");
    return true;
  }
  const std::string folder = std::filesystem::path(path).parent_path().string();
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    list.Fail(name, folder + " is not writable by this user (" + std::strerror(errno) +
                        "): SQLite writes its journal beside the store, so every write of Fore "
                        "and Aft fails; give the user that runs the conduit write access to it");
    return true;
  }
  list.Pass(name, path + " exists, and this user can write it and its folder");
  return true;
}

// Opens one session with the form's connect string; empty when it opened.
std::string LoginProblem(OdbcDatabase& db, ConnectForm form, const DataStoreConfig& config) {
  try {
    if (!db.Open(SessionConnectString(form, config))) return "the driver's login was cancelled";
  } catch (const DbError& error) {
    return WithoutPassword(error.Text(), config.PWD);
  }
  return "";
}

bool CheckLogin(OdbcDatabase& db, const DataStoreConfig& config, CheckList& list) {
  const std::string who = "database " + config.DB + " on " + config.Server + " as " + config.UID;
  std::string problem = LoginProblem(db, ConnectForm::kImport, config);
  if (problem.empty()) {
    OdbcDatabase export_db;
    problem = LoginProblem(export_db, ConnectForm::kExport, config);
    if (!problem.empty()) problem = "the Aft form of the connect string fails: " + problem;
  }
  if (!problem.empty()) {
    list.Fail("login",
              who + ": " + problem + "; check " + config.DbType() + "_Server, _DB, _UID and _PWD");
    return false;
  }
  list.Pass("login", who + " (" + EngineName(db.engine()) + ")");
  return true;
}

// A Galera node outside the cluster's primary component (or still joining)
// takes the login and refuses every statement on the tables with error
// 1047, "WSREP has not yet prepared node for application use".
bool IsNodeNotReady(const DbError& error) {
  return error.Text().find("WSREP has not yet prepared node") != std::string::npos;
}

// The node's own account of its state, as far as it gives one.
std::string NodeState(OdbcDatabase& db) {
  std::string state;
  try {
    for (const std::vector<std::string>& row : OdbcRows(db, NodeStateOf(db.engine()).query)) {
      if (row.size() < 2) continue;
      state += (state.empty() ? "" : ", ") + row[0] + " is " + row[1];
    }
  } catch (const DbError&) {
  }
  return state.empty() ? "the node does not say its state" : state;
}

// Every table check would fail alike on a node that is not ready: one line
// that says so, instead of advice to create tables that are there.
bool CheckNodeReady(OdbcDatabase& db, const DataStoreConfig& config, CheckList& list) {
  try {
    OdbcColumnNames(db, "config");
  } catch (const DbError& error) {
    if (!IsNodeNotReady(error)) return true;  // the table check says what is wrong
    list.Fail("server", config.Server + " is not ready (\"" + error.Text() + "\"; " +
                            NodeState(db) +
                            "): a cluster node outside the primary component refuses every "
                            "statement, so every pass fails; bring the node back into its "
                            "cluster, or set " +
                            config.DbType() + "_Server to a node that is ready");
    return false;
  }
  return true;
}

void CheckTable(OdbcDatabase& db, const Table& table, CheckList& list) {
  const std::string name = std::string("table ") + table.name;
  std::vector<std::string> found;
  try {
    found = OdbcColumnNames(db, table.name);
  } catch (const DbError& error) {
    list.Fail(name, "cannot be read (" + error.Text() + "); create it as " + SchemaFile(db) +
                        " gives it");
    return;
  }
  std::unique_ptr<Record> record = table.make(db);
  const std::vector<std::string> bound = BoundColumns(*record);
  for (std::size_t i = 0; i < bound.size(); ++i) {
    if (i >= found.size()) {
      list.Fail(name, "has " + std::to_string(found.size()) + " columns, the plug-in binds " +
                          std::to_string(bound.size()) + " (" + bound[i] + " is missing); " +
                          "recreate it as " + SchemaFile(db) + " gives it");
      return;
    }
    if (!EqualsIgnoringCase(found[i], bound[i])) {
      list.Fail(name, "column " + std::to_string(i + 1) + " is " + found[i] +
                          " where the plug-in binds " + bound[i] +
                          " (columns are bound by position); recreate it with the columns in "
                          "the order of " +
                          SchemaFile(db));
      return;
    }
  }
  list.Pass(name, std::to_string(bound.size()) + " columns in the order they are bound");
}

// The import's lookups compare codes exactly, blanks and letter case
// included: every text column needs a collation that compares so.
void CheckCollation(OdbcDatabase& db, CheckList& list) {
  const CollationCheck check = CollationCheckOf(db.engine());
  std::string tables;
  for (const Table& table : Tables()) {
    if (!tables.empty()) tables += ", ";
    tables += std::string("'") + table.name + "'";
  }
  std::vector<std::vector<std::string>> rows;
  try {
    std::string query = check.query;
    query.replace(query.find("{tables}"), 8, tables);
    rows = OdbcRows(db, query);
  } catch (const DbError& error) {
    list.Fail("collation", "cannot be read (" + error.Text() + ")");
    return;
  }
  if (rows.empty()) {
    list.Pass("collation", check.passed);
    return;
  }
  std::string columns;
  for (std::size_t i = 0; i < rows.size() && i < 3; ++i) {
    if (!columns.empty()) columns += ", ";
    columns += rows[i][0] + "." + rows[i][1] + " is " + rows[i][2];
  }
  if (rows.size() > 3) columns += " and " + std::to_string(rows.size() - 3) + " more";
  list.Fail("collation", columns + "; the lookups need " + check.needed +
                             ": recreate the tables from " + SchemaFile(db));
}

// On a Galera cluster node the run lock is a lease in palvo_run_lock: named
// locks are the node's own there. Without the table runs go on unlocked.
void CheckLeaseTable(OdbcDatabase& db, CheckList& list) {
  try {
    OdbcColumnNames(db, "palvo_run_lock");
  } catch (const DbError& error) {
    list.Fail("run lock",
              "the store is on a Galera cluster node, where the run lock is a lease in the table "
              "palvo_run_lock, which cannot be read (" +
                  error.Text() +
                  "): Fore and Aft go on without the lock, so runs through two nodes may work on "
                  "the store at once; apply " +
                  SchemaFile(db) + " again, which adds only what is missing");
    return;
  }
  list.Pass("run lock",
            "a lease in palvo_run_lock, which holds across the nodes of the Galera cluster");
}

}  // namespace

void CheckReceivingStore(const DataStoreConfig& config, CheckList& list) {
  if (config.DbType() != "MySQL" && config.DbType() != "MSSQL") {
    list.Fail("data store",
              "the receiving plug-in needs DBType MySQL or MSSQL, the settings "
              "say " +
                  config.DbType());
    return;
  }
  if (!CheckDriver(config, list)) return;
  if (IsSqliteDriver(config.Driver) && !CheckSqliteStoreFile(config, list)) return;
  OdbcDatabase db;
  if (!CheckLogin(db, config, list)) return;
  const StoreChecks checks = ChecksOf(db.engine());
  if (checks.node_state && !CheckNodeReady(db, config, list)) return;
  for (const Table& table : Tables()) CheckTable(db, table, list);
  if (LocksByLease(db.engine(), db.cluster_node())) CheckLeaseTable(db, list);
  CheckSchemaVersion(RecordedVersion(db), "receiving", SchemaFilePart(db.engine()), list);
  if (checks.collation) CheckCollation(db, list);
}

}  // namespace palvo::host
