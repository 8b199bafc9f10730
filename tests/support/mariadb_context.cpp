#include <string>
#include <vector>

#include "tests/support/engine_context.h"

// The store tests on MariaDB: a database of the test's own on the private
// test server (PALVO_TEST_MYSQL_*), through MariaDB Connector/ODBC.
namespace palvo::testing {
namespace {

std::string Home() { return RequireEnv("PALVO_TEST_MYSQL_DB"); }

class MariaDb final : public EngineContext {
 public:
  StoreAddress NewStore(const TempDir&, bool) const override {
    StoreAddress store;
    store.driver = RequireEnv("PALVO_TEST_MYSQL_DRIVER");
    store.server = RequireEnv("PALVO_TEST_MYSQL_SERVER");
    store.uid = RequireEnv("PALVO_TEST_MYSQL_UID");
    store.pwd = RequireEnv("PALVO_TEST_MYSQL_PWD");
    store.database = UniqueDatabaseName();
    OdbcDatabase admin;
    if (!admin.Open(
            ServerConnectString(store.driver, store.server, Home(), store.uid, store.pwd))) {
      throw std::runtime_error("login to the MariaDB test server was refused");
    }
    admin.ExecuteSql("CREATE DATABASE `" + store.database + "`");
    return store;
  }
  void DropStore(const StoreAddress& store) const override {
    try {
      OdbcDatabase admin;
      if (admin.Open(
              ServerConnectString(store.driver, store.server, Home(), store.uid, store.pwd))) {
        admin.ExecuteSql("DROP DATABASE IF EXISTS `" + store.database + "`");
      }
    } catch (const std::exception&) {
      // A database left behind is harmless; its name is unique.
    }
  }
  std::string ConnectString(const StoreAddress& store) const override {
    return ServerConnectString(store.driver, store.server, store.database, store.uid, store.pwd);
  }
  ClientCommand Client(const StoreAddress& store) const override {
    return {{"mariadb", "--no-defaults", "-h", store.server, "-P", "3306", "-u", store.uid,
             store.database},
            {{"MYSQL_PWD", store.pwd}}};
  }

  bool StoreIsAFile() const override { return false; }
  std::string MissingStore(const TempDir&) const override { return "palvo_no_such_db"; }
  std::string MissingStoreText() const override { return "Unknown database 'palvo_no_such_db'"; }
  std::string StoreCheckName() const override { return "collation"; }
  std::vector<std::string> LookupCollationFault() const override {
    return {"ALTER TABLE vendor MODIFY ID VARCHAR(255) COLLATE utf8mb4_general_ci"};
  }
  std::string LookupCollationFaultLine() const override {
    return "FAILED  collation: vendor.ID is utf8mb4_general_ci; the lookups need "
           "utf8mb4_nopad_bin";
  }

  std::string KeyColumnType() const override { return "INT NOT NULL AUTO_INCREMENT PRIMARY KEY"; }
  std::string DateTimeType() const override { return "DATETIME"; }
  std::string TableOptions() const override {
    return " ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin";
  }
  std::vector<std::string> RefusingTrigger(const std::string& name, const std::string& event,
                                           const std::string& table, const std::string& condition,
                                           const std::string& message) const override {
    return {"CREATE TRIGGER " + name + " BEFORE " + event + " ON " + table +
            " FOR EACH ROW BEGIN IF " + condition +
            " THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '" + message + "'; END IF; END"};
  }
  std::string DropTrigger(const std::string& name, const std::string&) const override {
    return "DROP TRIGGER " + name;
  }
  std::string IndexCountQuery(const std::string& name) const override {
    return "SELECT COUNT(*) FROM information_schema.statistics WHERE table_schema = DATABASE() "
           "AND index_name = '" +
           name + "'";
  }

  void EndSessionFromTheServer(OdbcDatabase& session) const override {
    try {
      session.ExecuteSql("KILL CONNECTION CONNECTION_ID()");
    } catch (const DbError&) {
    }
  }
  std::string SessionIdQuery() const override { return "SELECT CONNECTION_ID()"; }
  std::string KillSessionSql(const std::string& id) const override { return "KILL " + id; }
  std::string SleepQuery(int seconds) const override {
    return "SELECT SLEEP(" + std::to_string(seconds) + ")";
  }
  std::string StatementTimeoutQuery() const override { return "SELECT @@max_statement_time"; }
  std::string HoldLockSql(const std::string& name) const override {
    return "SELECT GET_LOCK('" + name + "', 0)";
  }
  std::string ReleaseLockSql(const std::string& name) const override {
    return "SELECT RELEASE_LOCK('" + name + "')";
  }
  std::string PreparedCountQuery() const override {
    return "SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS WHERE VARIABLE_NAME = "
           "'COM_STMT_PREPARE'";
  }

  bool RefusesInvalidUtf8() const override { return true; }
  bool KeepsImpossibleDates() const override { return true; }
  std::string AllowImpossibleDatesSql() const override {
    return "SET SESSION sql_mode = 'ALLOW_INVALID_DATES'";
  }
};

}  // namespace

const EngineContext& MariaDbEngineContext() {
  static const MariaDb context;
  return context;
}

}  // namespace palvo::testing
