#include "core/odbc/server_lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "core/platform/process.h"
#include "receiving/store/receiving_run_lock.h"
#include "receiving/store/receiving_session.h"
#include "tests/support/capture_sink.h"
#include "tests/support/engine.h"
#include "tests/support/settings_file.h"
#include "tests/support/temp_dir.h"

namespace palvo::testing {
namespace {

using std::chrono::seconds;

// Two sessions of one server: the lock is the server's, so the second
// session (another machine, as far as the server can tell) waits and then
// sees which connection holds it.
class ServerLockOnEachServer : public ::testing::TestWithParam<Engine> {};

TEST_P(ServerLockOnEachServer, SecondSessionOfTheServerFindsTheLockHeld) {
  TestStore store(GetParam(), false);
  OdbcDatabase first;
  ASSERT_TRUE(first.Open(store.ConnectString()));
  OdbcDatabase second;
  ASSERT_TRUE(second.Open(store.ConnectString()));
  const std::string name = ReceivingRunLock::LockName("palvo_lock_test");
  const std::string first_id = QueryValue(first, store.context().SessionIdQuery(), {});

  ServerLock held;
  ASSERT_EQ(held.Take(first, name, seconds(0)), ServerLock::Result::kTaken);
  ServerLock waiting;
  EXPECT_EQ(waiting.Take(second, name, seconds(1)), ServerLock::Result::kHeld);
  EXPECT_EQ(waiting.Holder(), "connection " + first_id);

  // A run that ends, or dies, gives the lock up with its session.
  first.Close();
  EXPECT_EQ(waiting.Take(second, name, seconds(1)), ServerLock::Result::kTaken);
}

INSTANTIATE_TEST_SUITE_P(Servers, ServerLockOnEachServer, ::testing::ValuesIn(ServerEngines()),
                         EngineParamName);

// A lock the server does not take leaves the run to go on unlocked: what
// the server answered is its reason.
struct UnavailableCase {
  const char* name;
  std::string lock_name;
  const char* problem_start;
};

class UnavailableServerLock : public ::testing::TestWithParam<UnavailableCase> {};

TEST_P(UnavailableServerLock, SaysWhatTheServerAnswered) {
  TestStore store(Engine::kMariaDB, false);
  ServerLock lock;
  EXPECT_EQ(lock.Take(store.Db(), GetParam().lock_name, seconds(0)),
            ServerLock::Result::kUnavailable);
  EXPECT_TRUE(lock.Problem().starts_with(GetParam().problem_start)) << lock.Problem();
}

INSTANTIATE_TEST_SUITE_P(
    MariaDB, UnavailableServerLock,
    ::testing::Values(
        UnavailableCase{"EmptyName", "", "the server took no lock (it answered NULL)"},
        UnavailableCase{"NameTooLong", std::string(300, 'n'), "the server refused the lock: [ma-"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// An account of the test's own that the server lets have one connection at
// a time: while another session of it is open, the server refuses the next.
class OneConnectionAccount {
 public:
  explicit OneConnectionAccount(TestStore& store)
      : store_(store), name_("palvo_lk_" + std::to_string(ProcessId())) {
    const std::map<std::string, std::string> values = store.Settings();
    store_.Exec("DROP USER IF EXISTS '" + name_ + "'@'%'");
    store_.Exec("CREATE USER '" + name_ + "'@'%' IDENTIFIED BY '" + values.at("MySQL_PWD") +
                "' WITH MAX_USER_CONNECTIONS 1");
    store_.Exec("GRANT ALL PRIVILEGES ON `" + values.at("MySQL_DB") + "`.* TO '" + name_ + "'@'%'");
  }
  ~OneConnectionAccount() {
    try {
      store_.Exec("DROP USER IF EXISTS '" + name_ + "'@'%'");
    } catch (const DbError&) {
    }
  }
  const std::string& name() const { return name_; }
  std::string ConnectString() const {
    const std::map<std::string, std::string> values = store_.Settings();
    return "Driver={" + values.at("MySQL_Driver") + "};Server=" + values.at("MySQL_Server") +
           ";Database=" + values.at("MySQL_DB") + ";UID=" + name_ +
           ";PWD=" + QuoteConnectValue(values.at("MySQL_PWD"));
  }

 private:
  TestStore& store_;
  std::string name_;
};

// The server refuses the lock's session (the account's one connection is
// taken): the run is not held back, and a note says it runs unlocked and
// why.
TEST(ServerLockTest, RefusedLockSessionIsNotedAndTheRunGoesOn) {
  TestStore store(Engine::kMariaDB);
  OneConnectionAccount account(store);
  TempDir dir;
  std::map<std::string, std::string> values = store.Settings();
  values["MySQL_UID"] = account.name();
  values["ForeAftDll"] = "recvlink.so";
  values["ForeAftImportFile"] = dir.File("import.txt");
  values["ForeAftExportFile"] = dir.File("export.txt");
  SettingsFile settings(values);
  OdbcDatabase other;
  ASSERT_TRUE(other.Open(account.ConnectString()));

  CaptureSink sink;
  ReceivingRunLock lock;
  EXPECT_EQ(lock.Take(std::chrono::milliseconds(0)), status::kOk);
  ASSERT_EQ(sink.notes.size(), 1u);
  const std::string start = "this run goes on without the run lock of the store " +
                            values.at("MySQL_DB") + " on " + values.at("MySQL_Server") +
                            ": its session cannot be opened: ";
  EXPECT_TRUE(sink.notes[0].starts_with(start)) << sink.notes[0];
  EXPECT_NE(sink.notes[0].find("max_user_connections"), std::string::npos) << sink.notes[0];
  EXPECT_TRUE(sink.notes[0].ends_with("; another run may work on the store at the same time"))
      << sink.notes[0];
  EXPECT_EQ(sink.notes[0].find(values.at("MySQL_PWD")), std::string::npos);
  EXPECT_EQ(sink.boxes, std::vector<std::string>{});
}

TEST(ServerLockTest, LockNameIsPerDatabaseAndFitsTheServersLimit) {
  EXPECT_EQ(ReceivingRunLock::LockName("palvo"), "palvo.recvlink.palvo");
  EXPECT_EQ(ReceivingRunLock::LockName(std::string(80, 'd')).size(), 64u);
}

// No SQL Server here: the statement is checked for its form only. The
// session owns the lock, so it ends with the session as GET_LOCK's does.
TEST(ServerLockTest, SqlServerStatementTakesASessionLockWithBoundNameAndWait) {
  const std::string sql = ServerLockOf(palvo::Engine::kSqlServer)->take;
  EXPECT_NE(sql.find("sp_getapplock @Resource = ?"), std::string::npos);
  EXPECT_NE(sql.find("@LockMode = 'Exclusive'"), std::string::npos);
  EXPECT_NE(sql.find("@LockOwner = 'Session'"), std::string::npos);
  EXPECT_NE(sql.find("@LockTimeout = ?"), std::string::npos);
}

}  // namespace
}  // namespace palvo::testing
