#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/odbc/dialect.h"
#include "core/odbc/odbc_database.h"
#include "tests/support/temp_dir.h"

// What the store tests ask of the engine they run on: how a store is made
// and reached, how a table, a trigger or a lost session is written there,
// and what the engine and its driver answer. Each engine answers in a
// context of its own (sqlite_context.cpp, mariadb_context.cpp,
// postgresql_context.cpp); the test bodies are the same on every engine.
namespace palvo::testing {

// Where a test's store is and how it is reached.
struct StoreAddress {
  std::string driver;
  std::string server;
  std::string database;  // the database's name, or the SQLite file's path
  std::string uid;
  std::string pwd;
  bool has_schema = false;  // made with the receiving tables already in it
};

// A command line of the engine's client and what it adds to the environment.
struct ClientCommand {
  std::vector<std::string> argv;
  std::map<std::string, std::string> env;
};

class EngineContext {
 public:
  virtual ~EngineContext() = default;

  // Makes a fresh, empty store (with the receiving tables where
  // `with_schema` and the engine can make it so at once); throws when the
  // engine cannot be reached or the environment is missing.
  virtual StoreAddress NewStore(const TempDir& dir, bool with_schema) const = 0;
  // Removes a store NewStore made; never throws.
  virtual void DropStore(const StoreAddress& store) const = 0;
  virtual std::string ConnectString(const StoreAddress& store) const = 0;
  // The engine's own command-line client, reading a script on its input.
  virtual ClientCommand Client(const StoreAddress& store) const = 0;

  // True where the store is a file (SQLite): no server, no login, no other
  // process's session to end this one.
  virtual bool StoreIsAFile() const = 0;
  // The MySQL_DB value of a store that does not exist, and a part of what
  // the driver says of it.
  virtual std::string MissingStore(const TempDir& dir) const = 0;
  virtual std::string MissingStoreText() const = 0;
  // The name of the line of `conduit check` that checks the store beyond
  // its tables ("SQLite store", "collation").
  virtual std::string StoreCheckName() const = 0;
  // Statements that give vendor.ID a collation the lookups cannot use, and
  // the start of the line of `conduit check` that says so; none where the
  // engine's texts have no collation.
  virtual std::vector<std::string> LookupCollationFault() const = 0;
  virtual std::string LookupCollationFaultLine() const = 0;

  // Column and table forms of a CREATE TABLE statement: an integer key the
  // engine numbers, a date and time, and what follows the closing bracket
  // (the MariaDB columns' byte-wise collation).
  virtual std::string KeyColumnType() const = 0;
  virtual std::string DateTimeType() const = 0;
  virtual std::string TableOptions() const = 0;
  // The statements that make trigger `name` refuse, with `message`, each
  // `event` ("INSERT" or "UPDATE") on `table` of a row for which `condition`
  // (over NEW. and OLD.) holds.
  virtual std::vector<std::string> RefusingTrigger(const std::string& name,
                                                   const std::string& event,
                                                   const std::string& table,
                                                   const std::string& condition,
                                                   const std::string& message) const = 0;
  virtual std::string DropTrigger(const std::string& name, const std::string& table) const = 0;
  // The query of whether index `name` exists (a count).
  virtual std::string IndexCountQuery(const std::string& name) const = 0;

  // Ends `session` as a server ends a session it kills (the session then
  // reads as lost); SQLite, which has no server, closes it.
  virtual void EndSessionFromTheServer(OdbcDatabase& session) const = 0;
  // The query of a session's own id, and the statement another session runs
  // to kill it; empty for SQLite.
  virtual std::string SessionIdQuery() const = 0;
  virtual std::string KillSessionSql(const std::string& id) const = 0;
  // A query that takes `seconds`.
  virtual std::string SleepQuery(int seconds) const = 0;
  // The query of the statement time-out a session runs under, in whole
  // seconds; empty where the engine has none.
  virtual std::string StatementTimeoutQuery() const = 0;
  // The statements that take and give back the run lock named `name` from
  // a session of the test's own; empty for SQLite, whose lock is a file.
  virtual std::string HoldLockSql(const std::string& name) const = 0;
  virtual std::string ReleaseLockSql(const std::string& name) const = 0;
  // The query of how many statements the session's server has prepared;
  // empty where the test cannot tell.
  virtual std::string PreparedCountQuery() const = 0;

  // True where the engine refuses text that is not valid UTF-8.
  virtual bool RefusesInvalidUtf8() const = 0;
  // True where the engine keeps a date that is no day of the calendar
  // ("2024-02-31"), and the statement that lets a session write one.
  virtual bool KeepsImpossibleDates() const = 0;
  virtual std::string AllowImpossibleDatesSql() const = 0;
};

// The context of `engine`; throws for an engine the tests do not run on.
const EngineContext& Context(Engine engine);

const EngineContext& SqliteEngineContext();
const EngineContext& MariaDbEngineContext();
const EngineContext& PostgreSqlEngineContext();

// Shared by the contexts of the servers: a variable of the test
// environment (throws when it is not set), a database name of the test's
// own, and a connect string of a server's driver.
std::string RequireEnv(const char* name);
std::string UniqueDatabaseName();
std::string ServerConnectString(const std::string& driver, const std::string& server,
                                const std::string& database, const std::string& uid,
                                const std::string& pwd);

}  // namespace palvo::testing
