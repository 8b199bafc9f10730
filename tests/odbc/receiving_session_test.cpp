#include "receiving/store/receiving_session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "core/odbc/odbc_recordset.h"
#include "receiving/store/failure_report.h"
#include "tests/support/capture_sink.h"
#include "tests/support/engine.h"
#include "tests/support/settings_file.h"
#include "tests/support/temp_dir.h"

// Opening the receiving session from the settings, and what it reports.
namespace palvo::testing {
namespace {

constexpr const char* kCouldNotOpen = "Palvo Conduit Open - Could not open Database";
constexpr ConnectForm kForms[] = {ConnectForm::kExport, ConnectForm::kImport};

const char* FormName(ConnectForm form) {
  return form == ConnectForm::kExport ? "export" : "import";
}

class ValueRecord : public OdbcRecordset {
 public:
  using OdbcRecordset::OdbcRecordset;
  void DoFieldExchange(FieldExchange& fx) override { fx.Long("Value", Value); }
  std::int32_t Value = 0;

 protected:
  const char* TableName() const override { return "vendor"; }
};

// The settings of `store` with `changes` over them, read as a pass reads them.
DataStoreConfig ReadConfig(const TestStore& store,
                           const std::map<std::string, std::string>& changes = {}) {
  std::map<std::string, std::string> values = store.Settings();
  values["ForeAftDll"] = "recvlink.so";
  values["ForeAftImportFile"] = "/nonexistent/import.txt";
  values["ForeAftExportFile"] = "/nonexistent/export.txt";
  for (const auto& [name, value] : changes) values[name] = value;
  SettingsFile file(values);
  return DataStoreConfig(kReceivingSettings);
}

void ExpectNoSecret(const std::vector<std::string>& boxes, const std::string& password) {
  for (const std::string& box : boxes) {
    if (!password.empty()) {
      EXPECT_EQ(box.find(password), std::string::npos) << box;
    }
    EXPECT_EQ(box.find("PWD="), std::string::npos) << box;
    EXPECT_EQ(box.find("Password="), std::string::npos) << box;
  }
}

class ReceivingSessionTest : public ::testing::TestWithParam<Engine> {};

TEST_P(ReceivingSessionTest, BothFormsReachTheStoreWithThe90SecondTimeOut) {
  TestStore store(GetParam());
  store.Exec("INSERT INTO vendor (ID) VALUES ('V1')");
  DataStoreConfig config = ReadConfig(store);
  for (ConnectForm form : kForms) {
    SCOPED_TRACE(FormName(form));
    CaptureSink sink;
    OdbcDatabase db;
    EXPECT_EQ(OpenReceivingSession(db, form, config), 0);
    EXPECT_TRUE(sink.boxes.empty());
    ASSERT_TRUE(db.IsOpen());
    EXPECT_EQ(db.QueryTimeout(), 90);
    ValueRecord count(db);
    count.Open("SELECT COUNT(*) FROM vendor WHERE ID = 'V1'");
    EXPECT_EQ(count.Value, 1);
    count.Close();
    const std::string timeout = store.context().StatementTimeoutQuery();
    if (!timeout.empty()) {
      count.Open(timeout);
      EXPECT_EQ(count.Value, 90);
    }
  }
}

// The import commits the rows written before a failed statement: on every
// engine a failed statement in a transaction leaves nothing of itself and
// the transaction going (PostgreSQL would abort it whole).
TEST_P(ReceivingSessionTest, AFailedStatementLeavesTheTransactionGoing) {
  TestStore store(GetParam());
  DataStoreConfig config = ReadConfig(store);
  for (ConnectForm form : kForms) {
    SCOPED_TRACE(FormName(form));
    store.Exec("DELETE FROM vendor");
    CaptureSink sink;
    OdbcDatabase db;
    ASSERT_EQ(OpenReceivingSession(db, form, config), 0);
    db.BeginTransaction();
    db.ExecuteSql("INSERT INTO vendor (UniqueID, ID) VALUES (1, 'V1')");
    EXPECT_THROW(db.ExecuteSql("INSERT INTO vendor (UniqueID, ID) VALUES (1, 'V2')"), DbError);
    db.ExecuteSql("INSERT INTO vendor (UniqueID, ID) VALUES (3, 'V3')");
    db.Commit();
    EXPECT_EQ(store.Query("SELECT ID FROM vendor ORDER BY UniqueID"),
              (std::vector<std::vector<std::string>>{{"V1"}, {"V3"}}));
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, ReceivingSessionTest, ::testing::ValuesIn(kAllEngines),
                         EngineParamName);

struct FailedOpenCase {
  const char* name;
  std::map<std::string, std::string> changes;
  std::string description;  // a part of the driver's text in the second box
};

// A server's own texts, by engine (the SQLite store has no server).
const PerEngine<const char*> kRefusedLogin = {"", "Access denied for user 'palvo'",
                                              "password authentication failed for user"};
const PerEngine<const char*> kBlottedDatabase = {"", "database '***'", "database \"***\""};

class ReceivingSessionFailureTest : public ::testing::TestWithParam<Engine> {};

TEST_P(ReceivingSessionFailureTest, FailedOpenShowsTwoBoxesWithoutThePassword) {
  TestStore store(GetParam(), false);
  const std::string password = store.Settings().at("MySQL_PWD");
  // A port of the test's own server where nothing listens; MariaDB's test
  // server has none on this address at all.
  const std::string host =
      store.Settings().at("MySQL_Server").substr(0, store.Settings().at("MySQL_Server").find(':'));
  const PerEngine<std::string> unreachable = {"", "127.0.0.4", host + ":1"};
  const PerEngine<std::string> unreachable_text = {"", "Can't connect to server on '127.0.0.4'",
                                                   "Connection refused"};
  const FailedOpenCase cases[] = {
      {"refused login", {{"MySQL_PWD", "wrong;pw}secret"}}, kRefusedLogin.Of(GetParam())},
      {"unknown database",
       {{"MySQL_DB", store.context().MissingStore(TempDir())}},
       store.context().MissingStoreText()},
      {"unknown driver",
       {{"MySQL_Driver", "NoSuchDriver"}},
       "[unixODBC][Driver Manager]Can't open lib 'NoSuchDriver' : file not found"},
      {"unreachable server",
       {{"MySQL_Server", unreachable.Of(GetParam())}},
       unreachable_text.Of(GetParam())},
      {"a driver text holding the password has it blotted out",
       {{"MySQL_DB", password}},
       kBlottedDatabase.Of(GetParam())},
      {"DBType Access leaves every value empty",
       {{"DBType", "Access"}, {"Access_Path", "/nonexistent/palvo.mdb"}},
       "No ODBC driver named in the connect string"},
  };
  for (const FailedOpenCase& c : cases) {
    DataStoreConfig config = ReadConfig(store, c.changes);
    for (ConnectForm form : kForms) {
      SCOPED_TRACE(std::string(c.name) + ", " + FormName(form));
      CaptureSink sink;
      OdbcDatabase db;
      EXPECT_EQ(OpenReceivingSession(db, form, config), -2);
      EXPECT_FALSE(db.IsOpen());
      ASSERT_EQ(sink.Boxes().size(), 2u);
      EXPECT_EQ(sink.boxes[0], kCouldNotOpen);
      // A driver the driver manager does not know: a note lists those it does.
      if (config.Driver == "NoSuchDriver") {
        ASSERT_EQ(sink.Notes().size(), 1u);
        EXPECT_TRUE(sink.Notes()[0].starts_with(
            "ODBC driver \"NoSuchDriver\" is not installed; installed drivers: "))
            << sink.Notes()[0];
        EXPECT_NE(sink.Notes()[0].find("\"MariaDB Unicode\""), std::string::npos);
      } else {
        EXPECT_TRUE(sink.Notes().empty());
      }
      EXPECT_EQ(sink.boxes[1].rfind("Source: Err=-1, Descr=", 0), 0u) << sink.boxes[1];
      EXPECT_NE(sink.boxes[1].find(c.description), std::string::npos) << sink.boxes[1];
      ExpectNoSecret(sink.boxes, password);
      ExpectNoSecret(sink.boxes, "wrong;pw}secret");
      ExpectNoSecret(sink.boxes, "secret");
    }
  }
}

// The SQLite driver makes an empty store where it finds none; a session
// never lets it: a missing store fails the open as any other, named in a
// note, and stays missing.
TEST(ReceivingSessionSqliteTest, MissingSqliteStoreFailsTheOpenAndIsNeverCreated) {
  TestStore store(Engine::kSQLite);
  TempDir dir;
  const std::string missing = dir.File("recieving.db");
  DataStoreConfig config = ReadConfig(store, {{"MySQL_DB", missing}});
  for (ConnectForm form : kForms) {
    SCOPED_TRACE(FormName(form));
    CaptureSink sink;
    OdbcDatabase db;
    EXPECT_EQ(OpenReceivingSession(db, form, config), -2);
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(sink.Boxes(),
              (std::vector<std::string>{kCouldNotOpen,
                                        "Source: Err=-1, Descr=the database file does not "
                                        "exist"}));
    EXPECT_EQ(sink.Notes(), std::vector<std::string>{
                                "the SQLite store " + missing +
                                " (MySQL_DB) does not exist, and no pass creates one: correct "
                                "MySQL_DB, or create the store from schema/receiving.sqlite.sql"});
    EXPECT_FALSE(FileExists(missing));
  }
  // The connect string tells the driver never to create one either.
  EXPECT_TRUE(SessionConnectString(ConnectForm::kImport, config).ends_with(";NoCreat=1"));
  OdbcDatabase db;
  EXPECT_THROW(db.Open(SessionConnectString(ConnectForm::kExport, config)), DbError);
  EXPECT_FALSE(FileExists(missing));
}

TEST_P(ReceivingSessionFailureTest, StatementOverTheTimeOutFailsAndIsReported) {
  TestStore store(GetParam(), false);
  store.Db().SetQueryTimeout(1);
  const std::string sql = store.context().SleepQuery(3);
  ValueRecord sleep(store.Db());
  CaptureSink sink;
  try {
    sleep.Open(sql);
    FAIL() << "the statement was not interrupted";
  } catch (const DbError& error) {
    ReportDbFailure(sql, error);
  }
  ASSERT_EQ(sink.boxes.size(), 2u);
  EXPECT_EQ(sink.boxes[0], "Palvo conduit: " + sql);
  EXPECT_EQ(sink.boxes[1].rfind("Source: Err=-1, Descr=", 0), 0u) << sink.boxes[1];
  const PerEngine<const char*> interrupted = {
      "", "Query execution was interrupted (max_statement_time exceeded)",
      "canceling statement due to statement timeout"};
  EXPECT_NE(sink.boxes[1].find(interrupted.Of(GetParam())), std::string::npos) << sink.boxes[1];
}

INSTANTIATE_TEST_SUITE_P(Servers, ReceivingSessionFailureTest, ::testing::ValuesIn(ServerEngines()),
                         EngineParamName);

}  // namespace
}  // namespace palvo::testing
