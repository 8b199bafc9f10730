/*
 * Checks what a DbError tells its caller: the SQLSTATE from the driver, no state where the layer
 * itself refuses, and whether the connection is lost. SqlStateTest runs on each engine in
 * kAllEngines, SqlStateOnAServer on those ServerEngines gives, where a session can be ended from
 * the server's side. Two of the server tests first read the session's id on that session, kill it
 * through a second connection, and then use the first one again to get the error.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/odbc/odbc_database.h"
#include "tests/odbc/probe_store.h"

// The SQLSTATE a failed step carries (the first diagnostic record's), so
// that callers can tell a lost connection from data the store refuses.
namespace palvo::testing {
namespace {

using SqlStateTest = ProbeStoreTest;

// Turns the expected exception into a value. A step that does not throw is recorded as a failure,
// and the caller goes on with an error without text, so its own checks still run.
DbError ErrorOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const DbError& error) {
    return error;
  }
  ADD_FAILURE() << "no DbError";
  return DbError(0, "");
}

struct StateCase {
  const char* name;
  std::function<void(OdbcDatabase&)> step;
  PerEngine<const char*> state;  // nullptr: the engine takes the value
};

TEST_P(SqlStateTest, StateTellsWhatKindOfFailureItWas) {
  db().ExecuteSql("INSERT INTO probe (UniqueID, Code) VALUES (1, 'A')");
  // Each triple is indexed by engine through Of. The number 99999999 is far above 32767, the most
  // a 16-bit column holds; SQLite does not enforce the declared width and takes it, hence the
  // nullptr.
  const StateCase cases[] = {
      {"duplicate key",
       [](OdbcDatabase& db) {
         db.ExecuteSql("INSERT INTO probe (UniqueID, Code) VALUES (1, 'B')");
       },
       {"HY000", "23000", "23505"}},
      {"number out of range",
       [](OdbcDatabase& db) { db.ExecuteSql("INSERT INTO probe (Flag) VALUES (?)", {"99999999"}); },
       {nullptr, "22003", "22003"}},
      {"missing table",
       [](OdbcDatabase& db) { db.ExecuteSql("UPDATE nosuch SET x = 1"); },
       {"HY000", "42S02", "42P01"}},
  };
  for (const StateCase& c : cases) {
    SCOPED_TRACE(c.name);
    const char* state = c.state.Of(GetParam());
    if (state == nullptr) {
      EXPECT_NO_THROW(c.step(db()));
      continue;
    }
    DbError error = ErrorOf([&] { c.step(db()); });
    EXPECT_EQ(error.State(), state);
    EXPECT_FALSE(error.IsConnectionLost());
  }
}

TEST_P(SqlStateTest, ErrorsOfTheLayerItselfHaveNoState) {
  OdbcDatabase never_opened;
  EXPECT_EQ(ErrorOf([&] { never_opened.BeginTransaction(); }).State(), "");
  ProbeRecord probe(db());
  // Update without AddNew or Edit is refused before any statement is run, so there is no
  // diagnostic record to take a state from.
  EXPECT_EQ(ErrorOf([&] { probe.Update(); }).State(), "");
}

class SqlStateOnAServer : public ::testing::TestWithParam<Engine> {};

TEST_P(SqlStateOnAServer, ConnectionKilledByTheServerReadsAsLost) {
  TestStore store(GetParam(), false);
  std::string id = store.QueryValue(store.context().SessionIdQuery());
  OdbcDatabase other;
  ASSERT_TRUE(other.Open(store.ConnectString()));
  other.ExecuteSql(store.context().KillSessionSql(id));
  DbError error = ErrorOf([&] { store.Db().ExecuteSql("SELECT 1"); });
  EXPECT_TRUE(error.IsConnectionLost()) << error.State() << " " << error.Text();
  // And once more: the session stays lost.
  DbError again = ErrorOf([&] { store.Db().ExecuteSql("SELECT 1"); });
  EXPECT_TRUE(again.IsConnectionLost()) << again.State() << " " << again.Text();
}

// A transaction whose session the server ended is not committed, and the
// commit says so (psqlODBC's own COMMIT answers success).
TEST_P(SqlStateOnAServer, CommitOfASessionTheServerEndedFails) {
  TestStore store(GetParam(), false);
  // The table is made before the transaction begins, so it outlives the lost one and the second
  // session can use it.
  store.Exec("CREATE TABLE probe (Code VARCHAR(10))");
  std::string id = store.QueryValue(store.context().SessionIdQuery());
  store.Db().BeginTransaction();
  store.Exec("INSERT INTO probe (Code) VALUES ('A')");
  OdbcDatabase other;
  ASSERT_TRUE(other.Open(store.ConnectString()));
  other.ExecuteSql(store.context().KillSessionSql(id));
  DbError error = ErrorOf([&] { store.Db().Commit(); });
  EXPECT_TRUE(error.IsConnectionLost()) << error.State() << " " << error.Text();
  other.ExecuteSql("INSERT INTO probe (Code) VALUES ('B')");
  // The insert of "A" went with its session. Finding "B" alone shows that the transaction was
  // rolled back, so a Commit that reported success would have been false.
  EXPECT_EQ(QueryRows(other, "SELECT Code FROM probe"),
            (std::vector<std::vector<std::string>>{{"B"}}));
}

// The way the tests kill a session under a pass: from the session itself.
TEST_P(SqlStateOnAServer, SessionEndedFromItselfReadsAsLost) {
  TestStore store(GetParam(), false);
  store.context().EndSessionFromTheServer(store.Db());
  DbError error = ErrorOf([&] { store.Db().ExecuteSql("SELECT 1"); });
  EXPECT_TRUE(error.IsConnectionLost()) << error.State() << " " << error.Text();
}

INSTANTIATE_TEST_SUITE_P(Servers, SqlStateOnAServer, ::testing::ValuesIn(ServerEngines()),
                         EngineParamName);

INSTANTIATE_TEST_SUITE_P(Engines, SqlStateTest, ::testing::ValuesIn(kAllEngines), EngineParamName);

}  // namespace
}  // namespace palvo::testing
