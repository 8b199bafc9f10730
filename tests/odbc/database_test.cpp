#include <gtest/gtest.h>

#include <functional>

#include "core/odbc/odbc_database.h"
#include "core/odbc/odbc_recordset.h"
#include "tests/odbc/probe_store.h"

// The session: failing statements, transactions and several record objects
// open at once, on each engine.
namespace palvo::testing {
namespace {

using Rows = std::vector<std::vector<std::string>>;
using DatabaseTest = ProbeStoreTest;

struct FailureCase {
  const char* name;
  std::function<void(OdbcDatabase&)> step;
  PerEngine<const char*> text;  // a part of the driver's text
};

TEST_P(DatabaseTest, FailingStatementCarriesMinusOneAndTheDriverText) {
  const FailureCase cases[] = {
      {"query on a missing table",
       [](OdbcDatabase& db) {
         ProbeRecord probe(db);
         probe.Open("SELECT * FROM header002 where Status = 0");
       },
       {"no such table: header002", "header002' doesn't exist",
        "relation \"header002\" does not exist"}},
      {"update of a missing table",
       [](OdbcDatabase& db) { db.ExecuteSql("update header002 set Status = 1"); },
       {"no such table: header002", "header002' doesn't exist",
        "relation \"header002\" does not exist"}},
      {"syntax error",
       [](OdbcDatabase& db) {
         ProbeRecord probe(db);
         probe.Open("SELEC * FROM probe");
       },
       {"syntax error", "You have an error in your SQL syntax", "syntax error at or near"}},
      {"unknown column in a bound update",
       [](OdbcDatabase& db) { db.ExecuteSql("UPDATE probe SET Nope = ?", {"x"}); },
       {"no such column: Nope", "Unknown column 'Nope'", "column \"nope\" of relation"}},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.step(db());
      ADD_FAILURE() << "no DbError";
    } catch (const DbError& error) {
      EXPECT_EQ(error.RetCode(), -1);
      const char* expected = c.text.Of(GetParam());
      EXPECT_NE(error.Text().find(expected), std::string::npos) << error.Text();
    }
  }
}

TEST_P(DatabaseTest, StatementOnAClosedSessionFails) {
  db().Close();
  ProbeRecord probe(db());
  try {
    probe.Open("SELECT * FROM probe");
    FAIL() << "no DbError";
  } catch (const DbError& error) {
    EXPECT_EQ(error.RetCode(), -1);
    EXPECT_NE(error.Text().find("[unixODBC][Driver Manager]"), std::string::npos) << error.Text();
  }
  EXPECT_THROW(db().ExecuteSql("UPDATE probe SET Amount = 1"), DbError);
  OdbcDatabase never_opened;
  EXPECT_THROW(never_opened.ExecuteSql("UPDATE probe SET Amount = 1"), DbError);
  EXPECT_THROW(never_opened.BeginTransaction(), DbError);
}

TEST_P(DatabaseTest, NestedRecordsetsAndAnUpdateWhileTheyAreOpen) {
  for (int header = 1; header <= 3; ++header) {
    store_.Exec("INSERT INTO probe (UniqueID, Code, Flag) VALUES (" + std::to_string(header) +
                ", 'H', 0)");
    for (int line = 1; line <= 2; ++line) {
      store_.Exec("INSERT INTO probe_line (HeaderID, Line, Code) VALUES (" +
                  std::to_string(header) + ", " + std::to_string(line) + ", 'L')");
    }
  }
  ProbeRecord headers(db());
  ProbeLineRecord lines(db());
  ProbeLineRecord same_line(db());
  std::vector<std::string> seen;
  for (headers.Open("SELECT * FROM probe ORDER BY UniqueID"); !headers.IsEOF();
       headers.MoveNext()) {
    for (lines.Open("SELECT * FROM probe_line WHERE HeaderID = ? ORDER BY Line",
                    {std::to_string(headers.UniqueID)});
         !lines.IsEOF(); lines.MoveNext()) {
      same_line.Open("SELECT * FROM probe_line WHERE HeaderID = ? AND Line = ?",
                     {std::to_string(lines.HeaderID), std::to_string(lines.Line)});
      ASSERT_FALSE(same_line.IsEOF());
      seen.push_back(std::to_string(headers.UniqueID) + "." + std::to_string(same_line.Line));
      same_line.Close();
      db().ExecuteSql("UPDATE probe SET Flag = Flag + 1 WHERE UniqueID = ?",
                      {std::to_string(headers.UniqueID)});
    }
    lines.Close();
  }
  headers.Close();
  EXPECT_EQ(seen, (std::vector<std::string>{"1.1", "1.2", "2.1", "2.2", "3.1", "3.2"}));
  EXPECT_EQ(store_.Query("SELECT Flag FROM probe ORDER BY UniqueID"), (Rows{{"2"}, {"2"}, {"2"}}));
}

TEST_P(DatabaseTest, TransactionCommitsOrRollsBack) {
  OdbcDatabase other;
  ASSERT_TRUE(other.Open(store_.ConnectString()));

  db().BeginTransaction();
  db().ExecuteSql("INSERT INTO probe (Code) VALUES (?)", {"rolled back"});
  db().Rollback();
  db().BeginTransaction();
  db().ExecuteSql("INSERT INTO probe (Code) VALUES (?)", {"committed"});
  db().Commit();
  // Autocommit again after the transaction.
  db().ExecuteSql("INSERT INTO probe (Code) VALUES (?)", {"autocommit"});

  ProbeRecord probe(other);
  std::vector<std::string> codes;
  for (probe.Open("SELECT * FROM probe ORDER BY UniqueID"); !probe.IsEOF(); probe.MoveNext()) {
    codes.push_back(probe.Code);
  }
  EXPECT_EQ(codes, (std::vector<std::string>{"committed", "autocommit"}));
}

TEST_P(DatabaseTest, ClosingWithAnOpenTransactionRollsItBack) {
  db().BeginTransaction();
  db().ExecuteSql("INSERT INTO probe (Code) VALUES ('lost')");
  db().Close();
  ASSERT_TRUE(db().Open(store_.ConnectString()));
  EXPECT_EQ(store_.QueryValue("SELECT COUNT(*) FROM probe"), "0");
}

TEST_P(DatabaseTest, SessionClosesWhileRecordsetsHoldPreparedStatements) {
  AddProbe("A", 1);
  ProbeRecord probe(db());
  probe.Open("SELECT * FROM probe");
  probe.Close();
  db().Close();
  EXPECT_FALSE(db().IsOpen());
  // Reopening the same object works, so the old connection was really closed.
  ASSERT_TRUE(db().Open(store_.ConnectString()));
  probe.Open("SELECT * FROM probe");
  EXPECT_EQ(probe.Code, "A");
}

TEST_P(DatabaseTest, EngineDecidedAtTheOpenChoosesTheNewKeyQuery) {
  EXPECT_EQ(db().engine(), GetParam());
  const PerEngine<std::string> identity = {"select last_insert_rowid() as ID",
                                           "select @@identity as ID", "select lastval() as ID"};
  EXPECT_EQ(db().NativeSql("select @@identity as ID"), identity.Of(GetParam()));
  EXPECT_EQ(db().NativeSql("SELECT * FROM probe"), "SELECT * FROM probe");
}

INSTANTIATE_TEST_SUITE_P(Engines, DatabaseTest, ::testing::ValuesIn(kAllEngines), EngineParamName);

// A lookup prepared while an import's table was small would otherwise keep
// its plan (a sequential scan) as the table grows.
TEST(PostgreSqlSessionTest, PlansEachExecutionForItsOwnValues) {
  TestStore store(Engine::kPostgreSQL, false);
  EXPECT_EQ(store.QueryValue("SHOW plan_cache_mode"), "force_custom_plan");
}

}  // namespace
}  // namespace palvo::testing
