#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/odbc/odbc_database.h"
#include "tests/support/temp_dir.h"

// The database engines the store tests run on, and a fresh store per test.
namespace palvo::testing {

enum class Engine { kSQLite, kMariaDB };
inline constexpr Engine kAllEngines[] = {Engine::kSQLite, Engine::kMariaDB};

const char* EngineName(Engine engine);  // "SQLite", "MariaDB"

// For INSTANTIATE_TEST_SUITE_P(Engines, Fixture, ::testing::ValuesIn(kAllEngines),
// EngineParamName).
std::string EngineParamName(const ::testing::TestParamInfo<Engine>& info);

// A fresh, empty store: for SQLite a new file in a temporary folder (driver
// "SQLite3"), for MariaDB a new database palvo_t_<unique> on the private test
// server (PALVO_TEST_MYSQL_*), dropped at the end. `with_schema` applies
// schema/receiving.<sqlite|mariadb>.sql. Throws, so the test fails, when the
// engine cannot be reached or the environment is missing.
class TestStore {
 public:
  explicit TestStore(Engine engine, bool with_schema = true);
  ~TestStore();
  TestStore(const TestStore&) = delete;
  TestStore& operator=(const TestStore&) = delete;

  Engine engine() const { return engine_; }

  // DataStore values that make the receiving plug-in reach this store:
  // DBType "MySQL", MySQL_Driver, MySQL_Server, MySQL_DB, MySQL_UID,
  // MySQL_PWD (SQLite: MySQL_DB is the file path).
  std::map<std::string, std::string> Settings() const;
  // A connect string for OdbcDatabase::Open.
  std::string ConnectString() const;
  // An open session of the test's own.
  OdbcDatabase& Db() { return db_; }
  // Runs one statement on Db(); throws DbError.
  void Exec(const std::string& sql);
  // Every row of a query on Db(), values as text, NULL as "NULL".
  std::vector<std::vector<std::string>> Query(const std::string& sql);
  // The first value of the first row; throws when there is none.
  std::string QueryValue(const std::string& sql);

 private:
  Engine engine_;
  TempDir dir_;
  std::string driver_;
  std::string server_;
  std::string database_;  // MariaDB database name, or the SQLite file path
  std::string uid_;
  std::string pwd_;
  OdbcDatabase db_;
};

// Runs the statements of a schema file (";"-terminated, "--" comment lines).
void ApplySchema(OdbcDatabase& db, const std::string& path);

}  // namespace palvo::testing
