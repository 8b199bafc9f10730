#include "host/check/receiving_check.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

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

bool IsMariaDb(const OdbcDatabase& db) {
  return db.DbmsName().find("MariaDB") != std::string::npos ||
         db.DbmsName().find("MySQL") != std::string::npos;
}

// The engine part of the schema files' names.
std::string SchemaEngine(const OdbcDatabase& db) {
  if (IsMariaDb(db)) return "mariadb";
  if (db.DbmsName().find("SQLite") != std::string::npos) return "sqlite";
  return "mssql";
}

std::string SchemaFile(const OdbcDatabase& db) {
  return "schema/receiving." + SchemaEngine(db) + ".sql";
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

// Opens one session with the form's connect string; empty when it opened.
std::string LoginProblem(OdbcDatabase& db, ConnectForm form, const DataStoreConfig& config) {
  try {
    if (!db.Open(BuildConnectString(form, config))) return "the driver's login was cancelled";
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
  list.Pass("login", who + " (" + db.DbmsName() + ")");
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
// included: every text column needs a binary collation without padding.
void CheckCollation(OdbcDatabase& db, CheckList& list) {
  std::string tables;
  for (const Table& table : Tables()) {
    if (!tables.empty()) tables += ", ";
    tables += std::string("'") + table.name + "'";
  }
  std::vector<std::vector<std::string>> rows;
  try {
    rows =
        OdbcRows(db,
                 "SELECT TABLE_NAME, COLUMN_NAME, COLLATION_NAME FROM information_schema.COLUMNS "
                 "WHERE TABLE_SCHEMA = DATABASE() AND COLLATION_NAME IS NOT NULL AND "
                 "COLLATION_NAME NOT IN ('utf8mb4_nopad_bin', 'utf8mb4_0900_bin') AND "
                 "TABLE_NAME IN (" +
                     tables + ") ORDER BY TABLE_NAME, ORDINAL_POSITION");
  } catch (const DbError& error) {
    list.Fail("collation", "cannot be read (" + error.Text() + ")");
    return;
  }
  if (rows.empty()) {
    list.Pass("collation", "every text column is utf8mb4_nopad_bin, as the lookups need");
    return;
  }
  std::string columns;
  for (std::size_t i = 0; i < rows.size() && i < 3; ++i) {
    if (!columns.empty()) columns += ", ";
    columns += rows[i][0] + "." + rows[i][1] + " is " + rows[i][2];
  }
  if (rows.size() > 3) columns += " and " + std::to_string(rows.size() - 3) + " more";
  list.Fail("collation", columns +
                             "; the lookups need utf8mb4_nopad_bin (MySQL 8: utf8mb4_0900_bin): "
                             "recreate the tables from schema/receiving.mariadb.sql");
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
  OdbcDatabase db;
  if (!CheckLogin(db, config, list)) return;
  for (const Table& table : Tables()) CheckTable(db, table, list);
  CheckSchemaVersion(RecordedVersion(db), "receiving", SchemaEngine(db), list);
  if (IsMariaDb(db)) CheckCollation(db, list);
}

}  // namespace palvo::host
