// The run-safety pieces on Windows files: the export file's lock, identity
// and cut-back, the store's run lock and the identity of an import file.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "core/file_handle.h"
#include "core/platform/file_descriptor.h"
#include "core/platform/file_identity.h"
#include "core/platform/file_lock.h"
#include "core/platform/process.h"
#include "core/platform/wide_text.h"
#include "core/store_lock_file.h"
#include "receiving/export/export_file.h"
#include "tests/support/temp_dir.h"

namespace palvo::testing {
namespace {

using std::chrono::milliseconds;

class FileSafetyTest : public ::testing::Test {
 protected:
  TempDir dir_;
  std::string path_ = dir_.File("receipts.txt");
};

TEST_F(FileSafetyTest, ExportFileLockedByAnotherHolderIsNotOpened) {
  WriteFile(path_, "HDR earlier\r\n");
  UniqueFd other(OpenDescriptor(path_, OpenMode::kReadWrite));
  ASSERT_TRUE(other);
  ASSERT_EQ(TryLockExclusive(other.get()), LockResult::kTaken);

  ExportFile file;
  EXPECT_FALSE(file.Open(path_, milliseconds(200)));
  EXPECT_EQ(file.Error(), "another program holds its lock");

  other.Reset();
  ASSERT_TRUE(file.Open(path_, milliseconds(200)));
  EXPECT_TRUE(file.Write("HDR new\r\n"));
  EXPECT_TRUE(file.Close());
  // The lock covers no content: the file was readable all along.
  EXPECT_EQ(ReadFile(path_), "HDR earlier\r\nHDR new\r\n");
  UniqueFd again(OpenDescriptor(path_, OpenMode::kReadWrite));
  EXPECT_EQ(TryLockExclusive(again.get()), LockResult::kHeld);
  file.Release();
  EXPECT_EQ(TryLockExclusive(again.get()), LockResult::kTaken);
}

TEST_F(FileSafetyTest, FailedPassCutsWrittenRecordsBack) {
  WriteFile(path_, "HDR earlier\r\n");
  ExportFile file;
  ASSERT_TRUE(file.Open(path_));
  // More than the write buffer, so most of it has reached the file.
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(file.Write(std::string(445, 'D') + "\r\n"));
  EXPECT_GT(file.WrittenLength(), 0);
  EXPECT_TRUE(file.Unchanged());
  EXPECT_EQ(file.CutBack(), ExportFile::CutResult::kCut);
  EXPECT_EQ(ReadFile(path_), "HDR earlier\r\n");
}

TEST_F(FileSafetyTest, FileAnotherProgramAppendedToIsLeftAsItIs) {
  WriteFile(path_, "HDR earlier\r\n");
  ExportFile file;
  ASSERT_TRUE(file.Open(path_));
  ASSERT_TRUE(file.Write("HDR new\r\n"));
  ASSERT_TRUE(file.Close());
  {
    FilePtr other(std::fopen(path_.c_str(), "ab"));
    std::fputs("OTHER\r\n", other.get());
  }
  EXPECT_FALSE(file.Unchanged());
  EXPECT_EQ(file.CutBack(), ExportFile::CutResult::kChangedByOther);
  EXPECT_EQ(ReadFile(path_), "HDR earlier\r\nHDR new\r\nOTHER\r\n");
}

// Another program puts a new file in the export file's place, as Windows
// replaces files: MoveFileEx (rename does not replace a file here).
bool ReplaceFile(const std::string& from, const std::string& to) {
  return MoveFileExW(WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING) != 0;
}

// A replaced export file is never cut. While a pass holds the file, Windows
// refuses to replace it (it is open without FILE_SHARE_DELETE), so the
// records a failed pass cuts are its own. Replaced between passes, the file
// an earlier pass's record names is gone, and the new one is left alone.
TEST_F(FileSafetyTest, ReplacedExportFileIsNeverCut) {
  const std::string fresh = dir_.File("fresh.txt");
  WriteFile(path_, "HDR earlier\r\n");
  ExportFile held;
  ASSERT_TRUE(held.Open(path_));
  ASSERT_TRUE(held.Write("HDR stale\r\n"));
  ASSERT_TRUE(held.Close());
  WriteFile(fresh, "HDR earlier\r\nHDR other\r\n");
  EXPECT_FALSE(ReplaceFile(fresh, path_));
  EXPECT_TRUE(held.Unchanged());
  EXPECT_EQ(held.CutBack(), ExportFile::CutResult::kCut);
  EXPECT_EQ(ReadFile(path_), "HDR earlier\r\n");

  // An earlier pass wrote its records and ended without cutting them.
  ExportFile earlier;
  ASSERT_TRUE(earlier.Open(path_));
  ASSERT_TRUE(earlier.Write("HDR stale\r\n"));
  ASSERT_TRUE(earlier.Close());
  earlier.Release();
  // Another program replaces the file with one of the same length; the
  // next pass, failing before it writes, leaves it as it is.
  ASSERT_TRUE(ReplaceFile(fresh, path_)) << "MoveFileEx error " << GetLastError();
  ExportFile next;
  ASSERT_TRUE(next.Open(path_));
  EXPECT_EQ(next.CutBack(), ExportFile::CutResult::kNothingToCut);
  EXPECT_EQ(ReadFile(path_), "HDR earlier\r\nHDR other\r\n");
}

TEST_F(FileSafetyTest, SecondRunSeesWhoHoldsTheStoreAndSinceWhen) {
  const std::string store = dir_.File("store.db");
  WriteFile(store, "");  // a lock file is taken only beside a store that exists
  StoreLockFile first;
  ASSERT_EQ(first.Take(store, milliseconds(0)), StoreLockFile::Result::kTaken);

  StoreLockFile second;
  EXPECT_EQ(second.Take(store, milliseconds(100)), StoreLockFile::Result::kHeld);
  const std::string prefix = "process " + std::to_string(ProcessId()) + ", started ";
  EXPECT_EQ(second.Holder().rfind(prefix, 0), 0u) << second.Holder();
  // 2026-12-18T20:40:01+0000
  EXPECT_EQ(second.Holder().size(), prefix.size() + 24) << second.Holder();

  first.Release();
  EXPECT_EQ(second.Take(store, milliseconds(0)), StoreLockFile::Result::kTaken);
}

TEST_F(FileSafetyTest, ImportFileIdentityTellsARewrittenOrReplacedFileApart) {
  WriteFile(path_, "VND|V001|North\r\n");
  const std::optional<FileIdentity> read = IdentityAt(path_);
  ASSERT_TRUE(read);
  EXPECT_EQ(IdentityAt(path_), read);
  {
    FilePtr open(std::fopen(path_.c_str(), "rb"));
    EXPECT_EQ(IdentityOf(open.get()), *read);
  }

  WriteFile(path_, "VND|V001|North, longer\r\n");
  EXPECT_NE(IdentityAt(path_), read);

  const std::string other = dir_.File("other.txt");
  WriteFile(other, "VND|V001|North\r\n");
  EXPECT_FALSE(SameFile(*IdentityAt(other), *read));
  EXPECT_FALSE(IdentityAt(dir_.File("missing.txt")));
}

}  // namespace
}  // namespace palvo::testing
