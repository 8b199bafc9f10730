#include "tests/support/engine.h"

#include <atomic>
#include <cstdlib>
#include <random>
#include <sstream>
#include <stdexcept>

#include "core/platform/process.h"
#include "receiving/store/receiving_session.h"

namespace palvo::testing {
namespace {

std::string RequireEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) {
    throw std::runtime_error(std::string(name) +
                             " is not set: source scripts/mariadb-test-env.sh first");
  }
  return value;
}

std::string UniqueDatabaseName() {
  static std::atomic<int> counter{0};
  std::random_device random;
  std::ostringstream name;
  name << "palvo_t_" << ProcessId() << "_" << counter++ << "_" << std::hex << random();
  return name.str();
}

std::string MariaDbConnectString(const std::string& driver, const std::string& server,
                                 const std::string& database, const std::string& uid,
                                 const std::string& pwd) {
  return "Driver={" + driver + "};Server=" + QuoteConnectValue(server) +
         ";Database=" + QuoteConnectValue(database) + ";UID=" + QuoteConnectValue(uid) +
         ";PWD=" + QuoteConnectValue(pwd);
}

// Reads one column of the current row as text, whatever its length.
std::string ColumnText(SQLHSTMT statement, SQLUSMALLINT column) {
  std::string value;
  char buffer[1024];
  for (;;) {
    SQLLEN indicator = 0;
    SQLRETURN rc = SQLGetData(statement, column, SQL_C_CHAR, buffer, sizeof buffer, &indicator);
    if (rc == SQL_NO_DATA) break;
    CheckOdbc(rc, SQL_HANDLE_STMT, statement);
    if (indicator == SQL_NULL_DATA) return "NULL";
    if (indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(sizeof buffer)) {
      value.append(buffer, sizeof buffer - 1);
      continue;
    }
    value.append(buffer, static_cast<std::size_t>(indicator));
    break;
  }
  return value;
}

}  // namespace

const char* EngineName(Engine engine) { return engine == Engine::kSQLite ? "SQLite" : "MariaDB"; }

std::string EngineParamName(const ::testing::TestParamInfo<Engine>& info) {
  return EngineName(info.param);
}

TestStore::TestStore(Engine engine, bool with_schema) : engine_(engine) {
  std::string schema = std::string(PALVO_SOURCE_DIR) + "/schema/receiving.";
  if (engine == Engine::kSQLite) {
    driver_ = "SQLite3";
    server_ = "localhost";  // ignored by the driver; the settings reader wants a value
    database_ = dir_.File("store.db");
    uid_ = "palvo";
    // Ignored by the driver; a password keeps the settings as a real store's
    // are, without the note of an empty one.
    pwd_ = "unused";
    schema += "sqlite.sql";
  } else {
    driver_ = RequireEnv("PALVO_TEST_MYSQL_DRIVER");
    server_ = RequireEnv("PALVO_TEST_MYSQL_SERVER");
    uid_ = RequireEnv("PALVO_TEST_MYSQL_UID");
    pwd_ = RequireEnv("PALVO_TEST_MYSQL_PWD");
    std::string home = RequireEnv("PALVO_TEST_MYSQL_DB");
    database_ = UniqueDatabaseName();
    OdbcDatabase admin;
    if (!admin.Open(MariaDbConnectString(driver_, server_, home, uid_, pwd_))) {
      throw std::runtime_error("login to the MariaDB test server was refused");
    }
    admin.ExecuteSql("CREATE DATABASE `" + database_ + "`");
    schema += "mariadb.sql";
  }
  if (!db_.Open(ConnectString())) throw std::runtime_error("login to the test store was refused");
  if (with_schema) ApplySchema(db_, schema);
}

TestStore::~TestStore() {
  db_.Close();
  if (engine_ != Engine::kMariaDB) return;
  try {
    OdbcDatabase admin;
    if (admin.Open(MariaDbConnectString(driver_, server_, RequireEnv("PALVO_TEST_MYSQL_DB"), uid_,
                                        pwd_))) {
      admin.ExecuteSql("DROP DATABASE IF EXISTS `" + database_ + "`");
    }
  } catch (const std::exception&) {
    // A database left behind is harmless; its name is unique.
  }
}

std::map<std::string, std::string> TestStore::Settings() const {
  return {{"DBType", "MySQL"},     {"MySQL_Driver", driver_}, {"MySQL_Server", server_},
          {"MySQL_DB", database_}, {"MySQL_UID", uid_},       {"MySQL_PWD", pwd_}};
}

std::string TestStore::ConnectString() const {
  if (engine_ == Engine::kSQLite)
    return "Driver={SQLite3};Database=" + QuoteConnectValue(database_);
  return MariaDbConnectString(driver_, server_, database_, uid_, pwd_);
}

void TestStore::Exec(const std::string& sql) { db_.ExecuteSql(sql); }

std::vector<std::vector<std::string>> TestStore::Query(const std::string& sql) {
  OdbcHandle statement = db_.NewStatement();
  std::string text = db_.NativeSql(sql);
  CheckOdbc(SQLExecDirect(statement.get(), reinterpret_cast<SQLCHAR*>(text.data()),
                          static_cast<SQLINTEGER>(text.size())),
            SQL_HANDLE_STMT, statement.get());
  SQLSMALLINT columns = 0;
  CheckOdbc(SQLNumResultCols(statement.get(), &columns), SQL_HANDLE_STMT, statement.get());
  std::vector<std::vector<std::string>> rows;
  for (;;) {
    SQLRETURN rc = SQLFetch(statement.get());
    if (rc == SQL_NO_DATA) break;
    CheckOdbc(rc, SQL_HANDLE_STMT, statement.get());
    std::vector<std::string>& row = rows.emplace_back();
    for (SQLUSMALLINT column = 1; column <= columns; ++column) {
      row.push_back(ColumnText(statement.get(), column));
    }
  }
  return rows;
}

std::string TestStore::QueryValue(const std::string& sql) {
  std::vector<std::vector<std::string>> rows = Query(sql);
  if (rows.empty() || rows.front().empty()) throw std::runtime_error("no value from: " + sql);
  return rows.front().front();
}

void ApplySchema(OdbcDatabase& db, const std::string& path) {
  std::string text = ReadFile(path);
  if (text.empty()) throw std::runtime_error("schema file missing or empty: " + path);
  std::string statement;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("--", 0) == 0) continue;
    statement += line + "\n";
    if (line.find(';') != std::string::npos) {
      db.ExecuteSql(statement);
      statement.clear();
    }
  }
  if (statement.find_first_not_of(" \t\r\n") != std::string::npos) db.ExecuteSql(statement);
}

}  // namespace palvo::testing
