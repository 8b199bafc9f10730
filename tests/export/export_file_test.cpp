#include "receiving/export/export_file.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace palvo
