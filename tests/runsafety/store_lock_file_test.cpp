#include "core/store_lock_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/support/temp_dir.h"

namespace palvo::testing {
namespace {

using std::chrono::milliseconds;
using namespace std::string_literals;

class StoreLockFileTest : public ::testing::Test {
 protected:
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

TEST_F(StoreLockFileTest, FolderThatDoesNotExistLeavesNothingToLock) {
  StoreLockFile lock;
  EXPECT_EQ(lock.Take(dir_.File("no-such-folder/store.db"), milliseconds(0)),
            StoreLockFile::Result::kUnavailable);
}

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

}  // namespace
}  // namespace palvo::testing
