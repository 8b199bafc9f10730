// The data-store layer on real SQLite files: opening, columns bound by
// name, new keys, writing only what changed, NULLs and dates, errors.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "asset/store/asset_records.h"
#include "asset/store/sqlite_database.h"
#include "asset/store/sqlite_error.h"
#include "asset/store/sqlite_savepoint.h"
#include "asset/store/sqlite_transaction.h"
#include "tests/asset/asset_store.h"
#include "tests/support/temp_dir.h"

namespace palvo::asset {
namespace {

using palvo::testing::AssetStore;
using palvo::testing::TempDir;

class SqliteLayerTest : public ::testing::Test {
 protected:
  void SetUp() override { database.Open(store.path()); }

  TempDir dir;
  AssetStore store{dir.File("asset.db")};
  SqliteDatabase database;
};

struct OpenFailure {
  const char* name;
  int result_code;
};

class OpenFailureTest : public ::testing::TestWithParam<OpenFailure> {};

// A store that cannot be used fails at the open, never later, never by
// creating a new file and never on a temporary database.
TEST_P(OpenFailureTest, FailsAtOpen) {
  TempDir dir;
  const std::string name = GetParam().name;
  std::string path = dir.File("asset.db");
  sqlite3* locker = nullptr;
  if (name == "not a database") {
    palvo::testing::WriteFile(path, "ID;Descr\nA1;Laptop\n");
  } else if (name == "locked by another program") {
    AssetStore store(path);
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &locker, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(locker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  } else if (name == "no path") {
    path.clear();
  } else if (name == "in memory") {
    path = ":memory:";
  } else if (name == "URI of a temporary database") {
    path = "file:";
  } else if (name == "URI of a database in memory") {
    path = "file:" + path + "?mode=memory";
  } else if (name == "read-only file") {
    AssetStore store(path);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    if (access(path.c_str(), W_OK) == 0) GTEST_SKIP() << "the file stays writable for this user";
  }

  SqliteDatabase database;
  try {
    database.Open(path);
    ADD_FAILURE() << "opened";
  } catch (const SqliteError& error) {
    EXPECT_EQ(error.ResultCode(), GetParam().result_code) << error.Description();
    EXPECT_STREQ(error.Source(), "SQLite");
    EXPECT_FALSE(error.Description().empty());
  }
  EXPECT_FALSE(database.IsOpen());
  if (name == "missing file" || name.starts_with("URI")) {
    EXPECT_FALSE(palvo::testing::FileExists(dir.File("asset.db")));
  }
  sqlite3_close(locker);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, OpenFailureTest,
    ::testing::Values(OpenFailure{"missing file", SQLITE_CANTOPEN},
                      OpenFailure{"not a database", SQLITE_NOTADB},
                      OpenFailure{"locked by another program", SQLITE_BUSY},
                      OpenFailure{"no path", SQLITE_CANTOPEN},
                      OpenFailure{"in memory", SQLITE_CANTOPEN},
                      OpenFailure{"URI of a temporary database", SQLITE_CANTOPEN},
                      OpenFailure{"URI of a database in memory", SQLITE_CANTOPEN},
                      OpenFailure{"read-only file", SQLITE_READONLY}),
    [](const auto& param_info) {
      std::string name = param_info.param.name;
      for (char& c : name) c = std::isalnum(c) ? c : '_';
      return name;
    });

TEST_F(SqliteLayerTest, NewRowGetsKeyFromDatabaseAndIdentityQueryReturnsIt) {
  store.Exec(
      "insert into config (ConfigID, ElementID, ElementText) values (257, 1, 'Old');"
      "delete from config;");  // the deleted key is not given again
  config01dao config(database);
  config.Open("SELECT * from config where ConfigID = 257 and ElementID = 5");
  ASSERT_TRUE(config.IsEOF());
  config.AddNew();
  config.ConfigID = 257;
  config.ElementID = 5;
  config.ElementText = "Office";
  config.SetFieldNull("[UniqueID]");
  config.Update();
  config.Close();

  identity01daoRS identity(database);
  identity.Open("select @@identity as ID");
  ASSERT_FALSE(identity.IsEOF());
  EXPECT_EQ(identity.ID, 2);
  EXPECT_EQ(store.Rows("select UniqueID, ElementText, ElementDate from config"),
            std::vector<std::string>{"2|Office|NULL"});
}

// The result columns are found by name, whatever order the query gives.
TEST_F(SqliteLayerTest, ColumnsBindByName) {
  store.Exec(
      "insert into config values (7, 258, 12, 1, 'Finance', 'memo', 42, '2024-03-05 14:15:16', "
      "'d', 0)");
  config01dao config(database);
  config.Open(
      "select DeletedRecord, Descr, ElementDate, ElementLong, ElementMemo, ElementText, "
      "ElementType, ElementID, ConfigID, UniqueID from config");
  ASSERT_FALSE(config.IsEOF());
  EXPECT_EQ(config.UniqueID, 7);
  EXPECT_EQ(config.ConfigID, 258);
  EXPECT_EQ(config.ElementID, 12);
  EXPECT_EQ(config.ElementType, 1);
  EXPECT_EQ(config.ElementText, "Finance");
  EXPECT_EQ(config.ElementMemo, "memo");
  EXPECT_EQ(config.ElementLong, 42);
  EXPECT_EQ(config.ElementDate, (DateTime{2024, 3, 5, 14, 15, 16}));
  EXPECT_EQ(config.Descr, "d");

  EXPECT_THROW(config.Open("select UniqueID from config"), SqliteError);
  EXPECT_FALSE(config.IsOpen());
}

TEST_F(SqliteLayerTest, NullsReadAsZeroEmptyAndNoDate) {
  store.Exec("insert into master001 (UniqueID) values (3)");
  master03dao master(database);
  master.Open("select * from master001");
  ASSERT_FALSE(master.IsEOF());
  EXPECT_EQ(master.ModuleCode, 0);
  EXPECT_EQ(master.DeptID, 0);
  EXPECT_EQ(master.ID, "");
  EXPECT_FALSE(master.FirstScanDateTime.has_value());
  EXPECT_FALSE(master.LastScanDateTime.has_value());
  master.MoveNext();
  EXPECT_TRUE(master.IsEOF());
}

// Update after Edit writes the changed columns only, so a column changed by
// another statement since the row was read keeps that change.
TEST_F(SqliteLayerTest, EditWritesOnlyChangedColumns) {
  store.Exec(
      "insert into master001 (ModuleCode, Version, UniqueID, ID, Descr, Notes, "
      "LastScanDateTime) values (1, 0, 4, 'A1', 'Laptop', 'old', '2024-01-02 03:04:05')");
  master03dao master(database);
  master.Open("SELECT * from master001 where ID = ? and ModuleCode = 1 and Version = 0", {"A1"});
  ASSERT_FALSE(master.IsEOF());
  database.Execute("update master001 set Notes = 'changed elsewhere'");
  master.Edit();
  master.Descr = "Notebook";
  master.LastScanDateTime = DateTime{2024, 6, 7, 8, 9, 10};
  master.Update();
  master.Close();
  EXPECT_EQ(store.Rows("select Descr, Notes, LastScanDateTime from master001"),
            std::vector<std::string>{"Notebook|changed elsewhere|2024-06-07 08:09:10"});
}

TEST_F(SqliteLayerTest, ErrorCarriesEngineCodesAndDescription) {
  store.Exec("insert into config (ConfigID, ElementID) values (257, 1)");
  config01dao config(database);
  config.Open("SELECT * from config where ConfigID = 257 and ElementID = 1");
  config.AddNew();
  config.ConfigID = 257;
  config.ElementID = 1;
  config.SetFieldNull("[UniqueID]");
  try {
    config.Update();
    ADD_FAILURE() << "a second row for one element was written";
  } catch (const SqliteError& error) {
    EXPECT_EQ(error.ResultCode(), SQLITE_CONSTRAINT);
    EXPECT_EQ(error.ExtendedCode(), SQLITE_CONSTRAINT_UNIQUE);
    EXPECT_EQ(error.Description(), "UNIQUE constraint failed: config.ConfigID, config.ElementID");
  }
  EXPECT_THROW(database.Execute("update nosuchtable set x = 1"), SqliteError);
}

// Statements whose text changes from row to row go through the bounded cache
// of prepared statements; every one must still run its own text.
TEST_F(SqliteLayerTest, ManyDifferentQueriesEachRunTheirOwnText) {
  std::string rows;
  for (int id = 1; id <= 300; ++id) {
    rows += "insert into config (ConfigID, ElementID, ElementText, ElementLong) values (257, " +
            std::to_string(id) + ", 'L" + std::to_string(id) + "', 0);";
  }
  store.Exec(rows);
  config01dao config(database);
  for (int round = 0; round < 2; ++round) {
    for (int id = 1; id <= 300; ++id) {
      config.Open("SELECT * from config where ConfigID = 257 and ElementID = " +
                  std::to_string(id));
      ASSERT_FALSE(config.IsEOF());
      ASSERT_EQ(config.ElementText, "L" + std::to_string(id));
      database.Execute("update config set ElementLong = ElementLong + 1 where ElementID = " +
                       std::to_string(id));
    }
  }
  config.Close();
  EXPECT_EQ(store.Value("select count(*) from config where ElementLong = 2"), "300");
}

TEST_F(SqliteLayerTest, TransactionRollsBackUnlessCommitted) {
  {
    SqliteTransaction transaction(database);
    database.Execute("insert into detail001 (AssetID) values ('gone')");
  }
  {
    SqliteTransaction transaction(database);
    database.Execute("insert into detail001 (AssetID) values ('kept')");
    transaction.Commit();
  }
  EXPECT_EQ(store.Rows("select AssetID from detail001"), std::vector<std::string>{"kept"});
}

TEST_F(SqliteLayerTest, TransactionThatCannotCommitIsOverAndRolledBack) {
  store.Exec(
      "create table parent (id integer primary key);"
      "create table child (pid integer references parent(id) deferrable initially deferred);");
  database.Execute("PRAGMA foreign_keys = ON");
  {
    SqliteTransaction transaction(database);
    database.Execute("insert into child (pid) values (7)");
    EXPECT_THROW(transaction.Commit(), SqliteError);
  }
  EXPECT_EQ(store.Value("select count(*) from child"), "0");
  SqliteTransaction next(database);  // a new one begins: nothing was left open
  next.Commit();
}

// A savepoint undoes its own statements unless released; the transaction
// around it keeps the rest.
TEST_F(SqliteLayerTest, SavepointUndoesOnlyItsOwnStepUnlessReleased) {
  {
    SqliteTransaction transaction(database);
    database.Execute("insert into detail001 (AssetID) values ('row')");
    {
      SqliteSavepoint flag(database, "flag");
      database.Execute("insert into detail001 (AssetID) values ('undone')");
    }
    {
      SqliteSavepoint flag(database, "flag");
      database.Execute("insert into detail001 (AssetID) values ('released')");
      flag.Release();
    }
    transaction.Commit();
  }
  EXPECT_EQ(store.Rows("select AssetID from detail001 order by AssetID"),
            (std::vector<std::string>{"released", "row"}));
}

}  // namespace
}  // namespace palvo::asset
