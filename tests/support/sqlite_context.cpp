#include <string>
#include <vector>

#include "receiving/store/receiving_session.h"
#include "tests/support/engine_context.h"

// The store tests on SQLite: a file of the test's own through the SQLite3
// ODBC driver.
namespace palvo::testing {
namespace {

class Sqlite final : public EngineContext {
 public:
  StoreAddress NewStore(const TempDir& dir, bool) const override {
    StoreAddress store;
    store.driver = "SQLite3";
    store.server = "localhost";  // ignored by the driver; the settings reader wants a value
    store.database = dir.File("store.db");
    store.uid = "palvo";
    // Ignored by the driver; a password keeps the settings as a real store's
    // are, without the note of an empty one.
    store.pwd = "unused";
    return store;
  }
  void DropStore(const StoreAddress&) const override {}  // goes with the folder
  std::string ConnectString(const StoreAddress& store) const override {
    return "Driver={SQLite3};Database=" + QuoteConnectValue(store.database);
  }
  ClientCommand Client(const StoreAddress& store) const override {
    return {{"sqlite3", store.database}, {}};
  }

  bool StoreIsAFile() const override { return true; }
  std::string MissingStore(const TempDir& dir) const override {
    return dir.File("no-such-folder/store.db");
  }
  std::string MissingStoreText() const override { return "the database file does not exist"; }
  std::string StoreCheckName() const override { return "SQLite store"; }
  std::vector<std::string> LookupCollationFault() const override { return {}; }
  std::string LookupCollationFaultLine() const override { return ""; }

  std::string KeyColumnType() const override { return "INTEGER PRIMARY KEY AUTOINCREMENT"; }
  std::string DateTimeType() const override { return "TIMESTAMP"; }
  std::string TableOptions() const override { return ""; }
  std::vector<std::string> RefusingTrigger(const std::string& name, const std::string& event,
                                           const std::string& table, const std::string& condition,
                                           const std::string& message) const override {
    return {"CREATE TRIGGER " + name + " BEFORE " + event + " ON " + table + " WHEN " + condition +
            " BEGIN SELECT RAISE(ABORT, '" + message + "'); END"};
  }
  std::string DropTrigger(const std::string& name, const std::string&) const override {
    return "DROP TRIGGER " + name;
  }
  std::string IndexCountQuery(const std::string& name) const override {
    return "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = '" + name + "'";
  }

  void EndSessionFromTheServer(OdbcDatabase& session) const override { session.Close(); }
  std::string SessionIdQuery() const override { return ""; }
  std::string KillSessionSql(const std::string&) const override { return ""; }
  std::string SleepQuery(int) const override { return ""; }
  std::string StatementTimeoutQuery() const override { return ""; }
  std::string HoldLockSql(const std::string&) const override { return ""; }
  std::string ReleaseLockSql(const std::string&) const override { return ""; }
  std::string PreparedCountQuery() const override { return ""; }

  bool RefusesInvalidUtf8() const override { return false; }
  bool KeepsImpossibleDates() const override { return true; }
  std::string AllowImpossibleDatesSql() const override { return ""; }
};

}  // namespace

const EngineContext& SqliteEngineContext() {
  static const Sqlite context;
  return context;
}

}  // namespace palvo::testing
