#include "core/odbc/lease_lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/odbc/server_lock.h"
#include "core/platform/process.h"
#include "receiving/store/receiving_run_lock.h"
#include "tests/support/engine.h"

// The lease in palvo_run_lock that locks a store on a Galera cluster, on the
// private MariaDB server (the statements are the same on a node; the tests
// on the cluster show that it holds across the nodes).
namespace palvo::testing {
namespace {

using std::chrono::milliseconds;

class LeaseLockTest : public ::testing::Test {
 protected:
  LeaseLockTest() {
    EXPECT_TRUE(first_.Open(store_.ConnectString()));
    EXPECT_TRUE(second_.Open(store_.ConnectString()));
  }

  std::string Row(const std::string& column) {
    return store_.QueryValue("SELECT " + column + " FROM palvo_run_lock WHERE Name = '" + name_ +
                             "'");
  }

  TestStore store_{Engine::kMariaDB};
  OdbcDatabase first_;
  OdbcDatabase second_;
  const std::string name_ = ReceivingRunLock::LockName("palvo_lease_test");
};

// Another session finds the lease held and names its holder; once it is
// given up, the other claims it.
TEST_F(LeaseLockTest, HeldLeaseNamesItsHolderUntilGivenUp) {
  LeaseLock held;
  ASSERT_EQ(held.Take(first_, name_, milliseconds(0)), LeaseLock::Result::kTaken);
  EXPECT_EQ(Row("Process"), std::to_string(ProcessId()));
  EXPECT_EQ(Row("Host"), HostName());

  LeaseLock waiting;
  EXPECT_EQ(waiting.Take(second_, name_, milliseconds(300)), LeaseLock::Result::kHeld);
  const std::string start =
      "process " + std::to_string(ProcessId()) + " on " + HostName() + " since ";
  EXPECT_TRUE(waiting.Holder().starts_with(start)) << waiting.Holder();
  EXPECT_NE(waiting.Holder().find(", its lease ending "), std::string::npos) << waiting.Holder();

  EXPECT_EQ(held.Release(), "");
  EXPECT_EQ(Row("Holder"), "NULL");
  EXPECT_EQ(waiting.Take(second_, name_, milliseconds(0)), LeaseLock::Result::kTaken);
}

// The lease of a run that died without giving it up holds until it
// expires; then the next run claims it.
TEST_F(LeaseLockTest, LeaseOfADeadRunIsClaimedOnceExpired) {
  store_.Exec("INSERT INTO palvo_run_lock (Name, Holder, Host, Process, Since, Expires) VALUES ('" +
              name_ + "', 'dead run', 'host7', 4711, NOW(), NOW() + INTERVAL 600 SECOND)");
  LeaseLock lock;
  EXPECT_EQ(lock.Take(first_, name_, milliseconds(0)), LeaseLock::Result::kHeld);
  EXPECT_TRUE(lock.Holder().starts_with("process 4711 on host7 since ")) << lock.Holder();

  store_.Exec("UPDATE palvo_run_lock SET Expires = NOW() - INTERVAL 1 SECOND");
  EXPECT_EQ(lock.Take(first_, name_, milliseconds(0)), LeaseLock::Result::kTaken);
  EXPECT_EQ(Row("Process"), std::to_string(ProcessId()));
}

// Renewing moves the end of the lease a whole lease ahead; a run whose
// lease expired and was claimed by another holds it no longer, and says so
// when it ends.
TEST_F(LeaseLockTest, RenewalHoldsTheLeaseUntilAnotherClaimedItExpired) {
  LeaseLock first;
  ASSERT_EQ(first.Take(first_, name_, milliseconds(0)), LeaseLock::Result::kTaken);
  store_.Exec("UPDATE palvo_run_lock SET Expires = NOW() + INTERVAL 5 SECOND");
  EXPECT_TRUE(first.Renew());
  EXPECT_EQ(store_.QueryValue("SELECT Expires > NOW() + INTERVAL 500 SECOND FROM palvo_run_lock"),
            "1");
  EXPECT_TRUE(first.Renew());  // within the same second: no row changes, and it holds

  store_.Exec("UPDATE palvo_run_lock SET Expires = NOW() - INTERVAL 1 SECOND");
  LeaseLock second;
  ASSERT_EQ(second.Take(second_, name_, milliseconds(0)), LeaseLock::Result::kTaken);
  EXPECT_FALSE(first.Renew());
  const std::string problem = first.Release();
  EXPECT_TRUE(problem.starts_with("its lease expired and process " + std::to_string(ProcessId())))
      << problem;
  // The other run's lease stays.
  EXPECT_NE(Row("Holder"), "NULL");
  EXPECT_EQ(second.Release(), "");
  EXPECT_EQ(Row("Holder"), "NULL");
}

// The lock's session is lost (its node is gone; here the server ends it):
// the lease is renewed and given up on a new session of the connect string,
// which reaches another node where the server's address is the cluster's.
TEST_F(LeaseLockTest, LostSessionGivesTheLeaseUpOnANewOne) {
  LeaseLock lock;
  ASSERT_EQ(lock.Take(first_, name_, milliseconds(0), store_.ConnectString()),
            LeaseLock::Result::kTaken);
  store_.Exec("KILL CONNECTION " + QueryValue(first_, "SELECT CONNECTION_ID()", {}));
  EXPECT_TRUE(lock.Renew());
  EXPECT_EQ(lock.Release(), "");
  EXPECT_EQ(Row("Holder"), "NULL");
}

// A store made before the lock table existed: the lock cannot be had, and
// the reason says what to do.
TEST_F(LeaseLockTest, MissingLockTableSaysToApplyTheSchemaAgain) {
  store_.Exec("DROP TABLE palvo_run_lock");
  LeaseLock lock;
  EXPECT_EQ(lock.Take(first_, name_, milliseconds(0)), LeaseLock::Result::kUnavailable);
  EXPECT_TRUE(lock.Problem().starts_with("its lock table palvo_run_lock is missing ("))
      << lock.Problem();
  EXPECT_TRUE(lock.Problem().ends_with(
      "); apply the store's schema file again, which adds only what is missing"))
      << lock.Problem();
}

}  // namespace
}  // namespace palvo::testing
