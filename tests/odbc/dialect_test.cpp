#include "core/odbc/dialect.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

// The engine a session or a driver name stands for decides every statement
// that differs by engine; a name it does not know must not be taken for one.
namespace palvo {
namespace {

struct NamedEngine {
  const char* name;
  std::optional<Engine> engine;
};

TEST(DialectTest, TheReportedDbmsNameDecidesTheEngine) {
  const NamedEngine cases[] = {
      {"SQLite", Engine::kSQLite},
      {"MariaDB", Engine::kMariaDB},
      {"MySQL", Engine::kMySQL},
      {"Microsoft SQL Server", Engine::kSqlServer},
      {"PostgreSQL", Engine::kPostgreSQL},
      {"Oracle", std::nullopt},
      {"ACCESS", std::nullopt},
      {"", std::nullopt},
      {"sqlite", std::nullopt},  // the drivers' names are exact
  };
  for (const NamedEngine& c : cases) EXPECT_EQ(EngineOfDbmsName(c.name), c.engine) << c.name;
}

TEST(DialectTest, TheDriverNameSaysTheEngineWhereItCan) {
  const NamedEngine cases[] = {
      {"SQLite3", Engine::kSQLite},
      {"sqlite3", Engine::kSQLite},
      {"SQLite", std::nullopt},  // the SQLite 2 driver keeps no store of ours
      {"PostgreSQL Unicode", Engine::kPostgreSQL},
      {"PostgreSQL ANSI", Engine::kPostgreSQL},
      {"/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so", Engine::kPostgreSQL},
      {"MariaDB Unicode", Engine::kMariaDB},
      {"MySQL ODBC 8.0 Unicode Driver", Engine::kMySQL},
      {"FreeTDS", Engine::kSqlServer},
      {"ODBC Driver 18 for SQL Server", Engine::kSqlServer},
      {"Our store", std::nullopt},
  };
  for (const NamedEngine& c : cases) EXPECT_EQ(EngineOfDriver(c.name), c.engine) << c.name;
}

TEST(DialectTest, PostgreSqlIsNamedItsUserByUidAlone) {
  const LoginKeywords postgresql = ImportLoginKeywords("PostgreSQL Unicode");
  EXPECT_FALSE(postgresql.user_and_password);
  EXPECT_TRUE(postgresql.uid_and_pwd);
  for (const char* driver : {"MariaDB Unicode", "FreeTDS", "SQLite3", "Our store"}) {
    const LoginKeywords login = ImportLoginKeywords(driver);
    EXPECT_TRUE(login.user_and_password && login.uid_and_pwd) << driver;
  }
}

TEST(DialectTest, TheNewKeyQueryIsTheEnginesOwn) {
  const std::string identity = kIdentityQuery;
  EXPECT_EQ(NativeSql(Engine::kSQLite, identity), "select last_insert_rowid() as ID");
  EXPECT_EQ(NativeSql(Engine::kPostgreSQL, " SELECT @@IDENTITY AS ID "), "select lastval() as ID");
  EXPECT_EQ(NativeSql(Engine::kMariaDB, identity), identity);
  EXPECT_EQ(NativeSql(Engine::kSqlServer, identity), identity);
  EXPECT_EQ(NativeSql(Engine::kPostgreSQL, "SELECT * FROM vendor"), "SELECT * FROM vendor");
}

TEST(DialectTest, PostgreSqlSessionsRollBackAFailedStatementAlone) {
  EXPECT_EQ(SessionOptions("PostgreSQL Unicode"), ";Protocol=7.4-2");
  EXPECT_EQ(SessionOptions("MariaDB Unicode"), "");
  EXPECT_EQ(SessionOptions("SQLite3"), "");
}

TEST(DialectTest, OnlyPostgreSqlKeysNeedMovingPastRowsGivenKeys) {
  EXPECT_NE(KeyCatchUpSql(Engine::kPostgreSQL, "vendor", "UniqueID").find("'vendor', 'uniqueid'"),
            std::string::npos);
  for (Engine engine : {Engine::kSQLite, Engine::kMariaDB, Engine::kMySQL, Engine::kSqlServer}) {
    EXPECT_EQ(KeyCatchUpSql(engine, "vendor", "UniqueID"), "") << EngineName(engine);
  }
}

TEST(DialectTest, StatesOfASessionTheServerEndedReadAsLost) {
  const std::pair<const char*, bool> cases[] = {
      {"08S01", true},   // the link failed
      {"08001", true},   // no session could be made
      {"57P01", true},   // PostgreSQL: terminated by pg_terminate_backend
      {"57P02", true},   // PostgreSQL: another server process crashed
      {"57P03", true},   // PostgreSQL: the server takes no session now
      {"57014", false},  // PostgreSQL: the statement was cancelled (its time-out)
      {"HYT00", false},  // a time-out of the driver
      {"23000", false}, {"", false},
  };
  for (const auto& [state, lost] : cases) EXPECT_EQ(IsConnectionLostState(state), lost) << state;
}

// On a Galera cluster node the run lock is a lease and the key counter is
// never put back (that statement is DDL there, and would abort the other
// nodes' blocks); elsewhere each engine keeps its own.
TEST(DialectTest, AClusterNodeLocksByLeaseAndPutsNoKeyCounterBack) {
  EXPECT_TRUE(LocksByLease(Engine::kMariaDB, true));
  EXPECT_TRUE(LocksByLease(Engine::kMySQL, true));
  EXPECT_FALSE(LocksByLease(Engine::kMariaDB, false));
  for (Engine engine : {Engine::kSQLite, Engine::kSqlServer, Engine::kPostgreSQL}) {
    EXPECT_FALSE(LocksByLease(engine, false)) << EngineName(engine);
    EXPECT_EQ(ClusterNodeQuery(engine), "") << EngineName(engine);
  }
  EXPECT_EQ(ClusterNodeQuery(Engine::kMariaDB), "SELECT @@wsrep_on");
  EXPECT_TRUE(KeyCounterQuery(Engine::kMariaDB).has_value());
  EXPECT_FALSE(KeyCounterQuery(Engine::kMariaDB, true).has_value());
  EXPECT_TRUE(KeyCounterQuery(Engine::kPostgreSQL).has_value());
}

}  // namespace
}  // namespace palvo
