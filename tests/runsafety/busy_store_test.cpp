#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "asset/store/sqlite_database.h"
#include "asset/store/sqlite_error.h"
#include "core/odbc/odbc_database.h"
#include "tests/support/engine.h"
#include "tests/support/temp_dir.h"

// A store file that another program holds locked for a moment is waited
// for; one held for longer than the wait fails the write.
namespace palvo::testing {
namespace {

using std::chrono::milliseconds;

// Another program's connection holding the write lock of `path` from its
// construction for `hold`.
class WriteLockHolder {
 public:
  WriteLockHolder(const std::string& path, milliseconds hold) {
    EXPECT_EQ(sqlite3_open(path.c_str(), &other_), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    release_ = std::thread([this, hold] {
      std::this_thread::sleep_for(hold);
      sqlite3_exec(other_, "COMMIT", nullptr, nullptr, nullptr);
    });
  }
  ~WriteLockHolder() {
    release_.join();
    sqlite3_close(other_);
  }

 private:
  sqlite3* other_ = nullptr;
  std::thread release_;
};

struct BusyCase {
  const char* name;
  milliseconds hold;
  int wait_ms;
  bool passes;
};

const BusyCase kCases[] = {
    {"held for a moment", milliseconds(300), 5000, true},
    {"held longer than the wait", milliseconds(1500), 200, false},
};

TEST(BusyStoreTest, AssetStoreWaitsForAMomentsLock) {
  for (const BusyCase& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.File("assets.db");
    {
      sqlite3* create = nullptr;
      ASSERT_EQ(sqlite3_open(path.c_str(), &create), SQLITE_OK);
      sqlite3_exec(create, "CREATE TABLE t (x INTEGER)", nullptr, nullptr, nullptr);
      sqlite3_close(create);
    }
    asset::SqliteDatabase db;
    db.busy_timeout_ms = c.wait_ms;
    db.Open(path);
    WriteLockHolder holder(path, c.hold);
    bool written = true;
    try {
      db.Execute("INSERT INTO t VALUES (1)");
    } catch (const asset::SqliteError&) {
      written = false;
    }
    EXPECT_EQ(written, c.passes);
  }
}

TEST(BusyStoreTest, ReceivingSqliteStoreWaitsForAMomentsLock) {
  for (const BusyCase& c : kCases) {
    SCOPED_TRACE(c.name);
    TestStore store(Engine::kSQLite);
    const int saved = default_sqlite_busy_ms;
    default_sqlite_busy_ms = c.wait_ms;
    OdbcDatabase db;
    ASSERT_TRUE(db.Open(store.ConnectString()));
    default_sqlite_busy_ms = saved;
    WriteLockHolder holder(store.Settings().at("MySQL_DB"), c.hold);
    bool written = true;
    try {
      db.ExecuteSql("UPDATE header002 SET Status = 1");
    } catch (const DbError&) {
      written = false;
    }
    EXPECT_EQ(written, c.passes);
  }
}

}  // namespace
}  // namespace palvo::testing
