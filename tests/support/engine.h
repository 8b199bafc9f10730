#pragma once

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/odbc/dialect.h"
#include "core/odbc/odbc_database.h"
#include "tests/support/engine_context.h"
#include "tests/support/temp_dir.h"

// The database engines the store tests run on, and a fresh store per test.
namespace palvo::testing {

inline constexpr Engine kAllEngines[] = {Engine::kSQLite, Engine::kMariaDB, Engine::kPostgreSQL};

// The engines whose store is on a server: for the tests of another
// session, a lost connection or a server's lock.
std::vector<Engine> ServerEngines();

// For INSTANTIATE_TEST_SUITE_P(Engines, Fixture, ::testing::ValuesIn(kAllEngines),
// EngineParamName): "SQLite", "MariaDB", "PostgreSQL".
std::string EngineParamName(const ::testing::TestParamInfo<Engine>& info);

// A value of a case for each engine the tests run on, where the engines'
// own answers differ (a driver's text, a SQLSTATE).
template <typename T>
struct PerEngine {
  T sqlite;
  T mariadb;
  T postgresql;

  const T& Of(Engine engine) const {
    switch (engine) {
      case Engine::kSQLite:
        return sqlite;
      case Engine::kMariaDB:
        return mariadb;
      case Engine::kPostgreSQL:
        return postgresql;
      case Engine::kMySQL:
      case Engine::kSqlServer:
        break;
    }
    throw std::logic_error(std::string("no value for ") + EngineName(engine));
  }
};

// A fresh, empty store: for SQLite a new file in a temporary folder (driver
// "SQLite3"), for a server a new database palvo_t_<unique> on its private
// test server, dropped at the end. `with_schema` gives it the receiving
// tables of schema/receiving.<engine>.sql. Throws, so the test fails, when
// the engine cannot be reached or the environment is missing.
class TestStore {
 public:
  explicit TestStore(Engine engine, bool with_schema = true);
  ~TestStore();
  TestStore(const TestStore&) = delete;
  TestStore& operator=(const TestStore&) = delete;

  Engine engine() const { return engine_; }
  // What the tests ask of the store's engine.
  const EngineContext& context() const { return context_; }
  const StoreAddress& Address() const { return address_; }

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

  // A trigger `name` that refuses, with `message`, each `event` ("INSERT"
  // or "UPDATE") on `table` of a row for which `condition` holds, and its
  // removal.
  void AddRefusingTrigger(const std::string& name, const std::string& event,
                          const std::string& table, const std::string& condition,
                          const std::string& message);
  void DropTrigger(const std::string& name, const std::string& table);

 private:
  Engine engine_;
  const EngineContext& context_;
  TempDir dir_;
  StoreAddress address_;
  OdbcDatabase db_;
};

// Every row of a query on `db`, values as text, NULL as "NULL".
std::vector<std::vector<std::string>> QueryRows(OdbcDatabase& db, const std::string& sql);

// Runs the statements of a schema file (";"-terminated, "--" comment lines;
// a "$$"-quoted body is one statement).
void ApplySchema(OdbcDatabase& db, const std::string& path);
// The schema file of the receiving tables for `engine`.
std::string ReceivingSchemaFile(Engine engine);

}  // namespace palvo::testing
