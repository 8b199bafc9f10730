#include "core/store_lock_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/temp_dir.h"

namespace palvo::testing {
namespace {

using std::chrono::milliseconds;
using namespace std::string_literals;

class StoreLockFileTest : public ::testing::Test {
 protected:
  StoreLockFileTest() { WriteFile(store_, ""); }
  TempDir dir_;
  std::string store_ = dir_.File("store.db");
};

TEST_F(StoreLockFileTest, SecondTakerSeesWhoHoldsItAndSinceWhen) {
  StoreLockFile first;
  ASSERT_EQ(first.Take(store_, milliseconds(0)), StoreLockFile::Result::kTaken);
  EXPECT_TRUE(FileExists(store_ + ".lock"));

  StoreLockFile second;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(second.Take(store_, milliseconds(300)), StoreLockFile::Result::kHeld);
  EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(300));
  const std::string prefix = "process " + std::to_string(getpid()) + ", started ";
  EXPECT_EQ(second.Holder().rfind(prefix, 0), 0u) << second.Holder();
  // 2026-12-18T20:40:01+0000
  EXPECT_EQ(second.Holder().size(), prefix.size() + 24) << second.Holder();

  first.Release();
  EXPECT_EQ(second.Take(store_, milliseconds(0)), StoreLockFile::Result::kTaken);
}

TEST_F(StoreLockFileTest, WaitsForAHolderThatFinishesInTime) {
  StoreLockFile first;
  ASSERT_EQ(first.Take(store_, milliseconds(0)), StoreLockFile::Result::kTaken);
  std::thread finish([&] {
    std::this_thread::sleep_for(milliseconds(200));
    first.Release();
  });
  StoreLockFile second;
  EXPECT_EQ(second.Take(store_, milliseconds(5000)), StoreLockFile::Result::kTaken);
  finish.join();
}

// A lock file is made only beside a store that exists, so a mistyped path
// leaves nothing behind; one that cannot be made says why.
struct NoLockCase {
  const char* name;
  const char* store;     // within the test's folder
  const char* make_dir;  // a folder made first, or empty
  StoreLockFile::Result result;
  const char* problem;  // after the lock file's path
};

class NoLockFile : public ::testing::TestWithParam<NoLockCase> {};

TEST_P(NoLockFile, IsMadeOnlyBesideAStore) {
  const NoLockCase& c = GetParam();
  TempDir dir;
  const std::string store = dir.File(c.store);
  if (*c.make_dir != '\0') std::filesystem::create_directory(dir.File(c.make_dir));
  if (c.result == StoreLockFile::Result::kUnavailable) WriteFile(store, "");
  StoreLockFile lock;
  EXPECT_EQ(lock.Take(store, milliseconds(0)), c.result);
  if (c.result == StoreLockFile::Result::kNoStore) {
    EXPECT_FALSE(std::filesystem::exists(StoreLockFile::LockPath(store)));
    EXPECT_EQ(lock.Problem(), "");
  } else {
    EXPECT_EQ(lock.Problem(), "the lock file " + StoreLockFile::LockPath(store) + c.problem);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, NoLockFile,
    ::testing::Values(
        NoLockCase{"MistypedStoreName", "stroe.db", "", StoreLockFile::Result::kNoStore, ""},
        NoLockCase{"FolderThatDoesNotExist", "no-such-folder/store.db", "",
                   StoreLockFile::Result::kNoStore, ""},
        NoLockCase{"LockPathIsAFolder", "store.db", "store.db.lock",
                   StoreLockFile::Result::kUnavailable, " cannot be created: Is a directory"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });
// A lock file holding NUL bytes (a write cut short by a crash) is read
// whole: the note names all of the holder, not the part before the NUL.
TEST_F(StoreLockFileTest, HolderTextWithNulBytesIsReadWhole) {
  StoreLockFile first;
  ASSERT_EQ(first.Take(store_, milliseconds(0)), StoreLockFile::Result::kTaken);
  WriteFile(store_ + ".lock", "process 12\0\0\0, started 2026-12-18T20:40:01+0000\n"s);

  StoreLockFile second;
  EXPECT_EQ(second.Take(store_, milliseconds(0)), StoreLockFile::Result::kHeld);
  EXPECT_EQ(second.Holder(), "process 12 , started 2026-12-18T20:40:01+0000");
  EXPECT_EQ(StoreHeldNote("/srv/palvo/store.db", second.Holder(), std::chrono::seconds(60)),
            "another run holds the store /srv/palvo/store.db (process 12 , started "
            "2026-12-18T20:40:01+0000); this run waited 60.0 s for it and changed nothing");
}

TEST(StoreHeldNoteTest, KeepsTheWholeHolderText) {
  EXPECT_EQ(StoreHeldNote("s.db", "a\0b"s, std::chrono::milliseconds(500)),
            "another run holds the store s.db (a\0b); this run waited 0.5 s for it "
            "and changed nothing"s);
}

TEST(StoreHeldNoteTest, NamesStoreHolderAndWait) {
  EXPECT_EQ(StoreHeldNote("/srv/palvo/store.db", "process 12, started 2026-12-18T20:40:01+0000",
                          std::chrono::seconds(60)),
            "another run holds the store /srv/palvo/store.db (process 12, started "
            "2026-12-18T20:40:01+0000); this run waited 60.0 s for it and changed nothing");
}

TEST(UnlockedRunNoteTest, NamesStoreReasonAndWhatItLeavesOpen) {
  EXPECT_EQ(UnlockedRunNote("/srv/palvo/store.db",
                            "the lock file /srv/palvo/store.db.lock cannot be created: Is a "
                            "directory"),
            "this run goes on without the run lock of the store /srv/palvo/store.db: the lock "
            "file /srv/palvo/store.db.lock cannot be created: Is a directory; another run may "
            "work on the store at the same time");
}

}  // namespace
}  // namespace palvo::testing
