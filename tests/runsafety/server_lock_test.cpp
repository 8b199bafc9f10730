#include "core/odbc/server_lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "receiving/store/receiving_run_lock.h"
#include "tests/support/engine.h"

namespace palvo::testing {
namespace {

using std::chrono::seconds;

// Two sessions of one MariaDB server: the lock is the server's, so the
// second session (another machine, as far as the server can tell) waits
// and then sees which connection holds it.
TEST(ServerLockTest, SecondSessionOfTheServerFindsTheLockHeld) {
  TestStore store(Engine::kMariaDB, false);
  OdbcDatabase first;
  ASSERT_TRUE(first.Open(store.ConnectString()));
  OdbcDatabase second;
  ASSERT_TRUE(second.Open(store.ConnectString()));
  const std::string name = ReceivingRunLock::LockName("palvo_lock_test");
  const std::string first_id = QueryValue(first, "SELECT CONNECTION_ID()", {});

  ServerLock held;
  ASSERT_EQ(held.Take(first, name, seconds(0)), ServerLock::Result::kTaken);
  ServerLock waiting;
  EXPECT_EQ(waiting.Take(second, name, seconds(1)), ServerLock::Result::kHeld);
  EXPECT_EQ(waiting.Holder(), "connection " + first_id);

  // A run that ends, or dies, gives the lock up with its session.
  first.Close();
  EXPECT_EQ(waiting.Take(second, name, seconds(1)), ServerLock::Result::kTaken);
}

TEST(ServerLockTest, LockNameIsPerDatabaseAndFitsTheServersLimit) {
  EXPECT_EQ(ReceivingRunLock::LockName("palvo"), "palvo.recvlink.palvo");
  EXPECT_EQ(ReceivingRunLock::LockName(std::string(80, 'd')).size(), 64u);
}

// No SQL Server here: the statement is checked for its form only. The
// session owns the lock, so it ends with the session as GET_LOCK's does.
TEST(ServerLockTest, SqlServerStatementTakesASessionLockWithBoundNameAndWait) {
  const std::string sql = kSqlServerGetLock;
  EXPECT_NE(sql.find("sp_getapplock @Resource = ?"), std::string::npos);
  EXPECT_NE(sql.find("@LockMode = 'Exclusive'"), std::string::npos);
  EXPECT_NE(sql.find("@LockOwner = 'Session'"), std::string::npos);
  EXPECT_NE(sql.find("@LockTimeout = ?"), std::string::npos);
}

}  // namespace
}  // namespace palvo::testing
