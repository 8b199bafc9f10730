#include "receiving/export/export_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include "core/file_handle.h"
#include "tests/support/temp_dir.h"

namespace palvo {
namespace {

using testing::FileExists;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

class ExportFileTest : public ::testing::Test {
 protected:
  TempDir dir_;
  std::string path_ = dir_.File("receipts.txt");
  ExportFile file_;
};

TEST_F(ExportFileTest, AppendsToWhatIsThere) {
  WriteFile(path_, "HDR earlier\r\n");
  ASSERT_TRUE(file_.Open(path_));
  EXPECT_TRUE(file_.Write("HDR new\r\n"));
  EXPECT_TRUE(file_.Close());
  EXPECT_EQ(ReadFile(path_), "HDR earlier\r\nHDR new\r\n");
}

TEST_F(ExportFileTest, CreatesAMissingFile) {
  ASSERT_TRUE(file_.Open(path_));
  EXPECT_TRUE(file_.Close());
  EXPECT_TRUE(FileExists(path_));
  EXPECT_EQ(ReadFile(path_), "");
}

TEST_F(ExportFileTest, MissingFolderCannotBeOpened) {
  EXPECT_FALSE(file_.Open(dir_.File("no-such-folder/receipts.txt")));
  EXPECT_FALSE(file_.IsOpen());
}

TEST_F(ExportFileTest, CutBackWhileOpenDropsBufferedAndWrittenRecords) {
  WriteFile(path_, "HDR earlier\r\n");
  ASSERT_TRUE(file_.Open(path_));
  // More than a stream buffer, so part of it has reached the file already.
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(file_.Write(std::string(445, 'D') + "\r\n"));
  file_.CutBack();
  EXPECT_FALSE(file_.IsOpen());
  EXPECT_EQ(ReadFile(path_), "HDR earlier\r\n");
}

TEST_F(ExportFileTest, CutBackAfterCloseStillWorks) {
  WriteFile(path_, "HDR earlier\r\n");
  ASSERT_TRUE(file_.Open(path_));
  ASSERT_TRUE(file_.Write("HDR new\r\n"));
  ASSERT_TRUE(file_.Close());
  file_.CutBack();
  EXPECT_EQ(ReadFile(path_), "HDR earlier\r\n");
}

TEST_F(ExportFileTest, ReleasedFileIsNoLongerCut) {
  ASSERT_TRUE(file_.Open(path_));
  ASSERT_TRUE(file_.Write("HDR new\r\n"));
  ASSERT_TRUE(file_.Close());
  file_.Release();
  file_.CutBack();
  EXPECT_EQ(ReadFile(path_), "HDR new\r\n");
}

TEST_F(ExportFileTest, FullDiskShowsAtClose) {
  ASSERT_TRUE(file_.Open("/dev/full"));
  EXPECT_TRUE(file_.Write("HDR new\r\n"));  // only buffered so far
  EXPECT_FALSE(file_.Close());
  file_.CutBack();  // not a regular file: left alone
}

// Another program works on the file while the pass holds it: a pass that
// then fails leaves the file exactly as the other program left it.
struct OtherWriterCase {
  const char* name;
  std::function<void(const std::string& path, TempDir& dir)> change;
  const char* left;  // the file's content afterwards
};

TEST_F(ExportFileTest, CutBackLeavesAFileThatAnotherProgramChanged) {
  const OtherWriterCase cases[] = {
      {"appended",
       [](const std::string& path, TempDir&) {
         FilePtr other(std::fopen(path.c_str(), "a"));
         std::fputs("OTHER\r\n", other.get());
       },
       "HDR earlier\r\nHDR new\r\nOTHER\r\n"},
      {"emptied", [](const std::string& path, TempDir&) { WriteFile(path, ""); }, ""},
      {"emptied and refilled to the same length",
       [](const std::string& path, TempDir&) {
         // Told apart by the time of change only, which has a clock tick's
         // resolution.
         std::this_thread::sleep_for(std::chrono::milliseconds(20));
         WriteFile(path, "picked up, now new!!\r\n");
       },
       "picked up, now new!!\r\n"},
      {"replaced",
       [](const std::string& path, TempDir& dir) {
         const std::string fresh = dir.File("fresh.txt");
         WriteFile(fresh, "a new file\r\n");
         ASSERT_EQ(std::rename(fresh.c_str(), path.c_str()), 0);
       },
       "a new file\r\n"},
  };
  for (const OtherWriterCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(path_, "HDR earlier\r\n");
    ExportFile file;
    ASSERT_TRUE(file.Open(path_));
    ASSERT_TRUE(file.Write("HDR new\r\n"));
    ASSERT_TRUE(file.Close());
    c.change(path_, dir_);

    EXPECT_FALSE(file.Unchanged());
    EXPECT_EQ(file.CutBack(), ExportFile::CutResult::kChangedByOther);
    EXPECT_EQ(ReadFile(path_), c.left);
  }
}

TEST_F(ExportFileTest, UnchangedFileIsCutToItsLengthAtOpen) {
  WriteFile(path_, "HDR earlier\r\n");
  ASSERT_TRUE(file_.Open(path_));
  ASSERT_TRUE(file_.Write("HDR new\r\n"));
  ASSERT_TRUE(file_.Close());
  EXPECT_TRUE(file_.Unchanged());
  EXPECT_EQ(file_.OpenedLength(), 13);
  EXPECT_EQ(file_.WrittenLength(), 9);
  EXPECT_EQ(file_.CutBack(), ExportFile::CutResult::kCut);
  EXPECT_EQ(ReadFile(path_), "HDR earlier\r\n");
}

TEST_F(ExportFileTest, FileLockedByAnotherProgramIsNotOpened) {
  WriteFile(path_, "HDR earlier\r\n");
  UniqueFd other(::open(path_.c_str(), O_RDWR | O_CLOEXEC));
  ASSERT_TRUE(other);
  ASSERT_EQ(flock(other.get(), LOCK_EX), 0);

  EXPECT_FALSE(file_.Open(path_, std::chrono::milliseconds(200)));
  EXPECT_EQ(file_.Error(), "another program holds its lock");

  other.Reset();  // the other program is done
  ASSERT_TRUE(file_.Open(path_, std::chrono::milliseconds(200)));
  EXPECT_TRUE(file_.Write("HDR new\r\n"));
  EXPECT_TRUE(file_.Close());
  EXPECT_EQ(ReadFile(path_), "HDR earlier\r\nHDR new\r\n");
}

TEST_F(ExportFileTest, LockIsHeldFromOpenUntilRelease) {
  ASSERT_TRUE(file_.Open(path_));
  ASSERT_TRUE(file_.Close());
  UniqueFd other(::open(path_.c_str(), O_RDWR | O_CLOEXEC));
  EXPECT_NE(flock(other.get(), LOCK_EX | LOCK_NB), 0);
  file_.Release();
  EXPECT_EQ(flock(other.get(), LOCK_EX | LOCK_NB), 0);
}

TEST_F(ExportFileTest, FailuresCarryTheSystemsReason) {
  EXPECT_FALSE(file_.Open(dir_.File("no-such-folder/receipts.txt")));
  EXPECT_EQ(file_.Error(), "No such file or directory");
  ASSERT_TRUE(file_.Open("/dev/full"));
  EXPECT_TRUE(file_.Write("HDR new\r\n"));
  EXPECT_FALSE(file_.Close());
  EXPECT_EQ(file_.Error(), "No space left on device");
}

}  // namespace
}  // namespace palvo
