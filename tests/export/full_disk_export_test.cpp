// The receiving export on a disk that fills while the pass writes its
// records: a write that the file takes only in part, then one it refuses.
// The pass fails, the export file is as it was at the start of the pass,
// nothing is marked, and the next pass on a disk with room writes each
// receipt once.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "receiving/export/export_processor.h"
#include "tests/export/receipt_rows.h"
#include "tests/support/capture_sink.h"
#include "tests/support/engine.h"
#include "tests/support/settings_file.h"
#include "tests/support/small_disk.h"

namespace palvo::testing {
namespace {

constexpr std::size_t kPage = 4096;

struct FullDiskCase {
  const char* name;
  int headers;             // each with two lines of two details (about 3.7 KB)
  const char* earlier;     // what the file holds before the pass
  std::size_t free_bytes;  // room left on the disk when the pass starts
};

const FullDiskCase kCases[] = {
    // The records pass the write buffer (64 KiB): its flush is cut short.
    {"ShortFlushInThePass", 18, "an earlier record\r\n", 8 * kPage},
    // The last flush, at the file's close, is cut short.
    {"ShortFlushAtTheClose", 3, "an earlier record\r\n", kPage},
    // Not one byte fits.
    {"NoRoomForTheFirstByte", 3, "", 0},
};

using Param = std::tuple<Engine, FullDiskCase>;

std::string ParamName(const ::testing::TestParamInfo<Param>& info) {
  return std::string(EngineName(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
}

std::vector<std::string> ExpectedKeys(int headers) {
  std::vector<std::string> keys;
  for (int h = 1; h <= headers; ++h) {
    keys.push_back("HDR " + std::to_string(h));
    for (int l = 1; l <= 2; ++l) {
      keys.push_back("LIN " + std::to_string(h) + "/" + std::to_string(l));
      for (int d = 1; d <= 2; ++d) {
        keys.push_back("DET " + std::to_string(h) + "/" + std::to_string(l) + "/" +
                       std::to_string(d));
      }
    }
  }
  return keys;
}

class FullDiskExportTest : public ::testing::TestWithParam<Param> {
 protected:
  FullDiskExportTest() : store_(std::get<0>(GetParam())) {}

  TestStore store_;
  SmallDisk disk_{256 * kPage};
  TempDir dir_;
  std::string export_path_ = disk_.File("receipts.txt");
};

TEST_P(FullDiskExportTest, FailsLeavesTheFileAsItWasAndTheNextPassWritesEachReceiptOnce) {
  const FullDiskCase& c = std::get<1>(GetParam());
  ASSERT_TRUE(disk_.mounted());
  AddReferenceRows(store_);
  for (int h = 1; h <= c.headers; ++h) {
    AddHeader(store_, h);
    for (int l = 1; l <= 2; ++l) {
      AddLine(store_, h, l);
      for (int d = 1; d <= 2; ++d) AddDetail(store_, h, l, d);
    }
  }
  std::map<std::string, std::string> values = store_.Settings();
  values["ForeAftDll"] = "recvlink.so";
  values["ForeAftImportFile"] = dir_.File("import.txt");
  values["ForeAftExportFile"] = export_path_;
  SettingsFile settings(values);
  WriteFile(export_path_, c.earlier);
  disk_.LeaveFree(c.free_bytes);
  CaptureSink capture;

  {
    ExportProcessor processor;
    EXPECT_EQ(processor.Export(), -15);
  }
  EXPECT_EQ(capture.lines, std::vector<std::string>{"note: cannot write the export file " +
                                                    export_path_ + ": No space left on device"});
  EXPECT_EQ(ReadFile(export_path_), c.earlier);
  EXPECT_FALSE(FileExists(export_path_ + ".pending"));
  EXPECT_EQ(store_.QueryValue("SELECT COUNT(*) FROM header002 WHERE Status = 0"),
            std::to_string(c.headers));

  disk_.MakeRoom();
  {
    ExportProcessor processor;
    EXPECT_EQ(processor.Export(), 0);
  }
  const std::string text = ReadFile(export_path_);
  ASSERT_EQ(text.substr(0, std::string(c.earlier).size()), c.earlier);
  std::vector<std::string> keys;
  for (const std::string& record : SplitRecords(text.substr(std::string(c.earlier).size()))) {
    keys.push_back(RecordKey(record));
  }
  EXPECT_EQ(keys, ExpectedKeys(c.headers));
  EXPECT_EQ(store_.QueryValue("SELECT COUNT(*) FROM header002 WHERE Status = 1"),
            std::to_string(c.headers));
}

INSTANTIATE_TEST_SUITE_P(Cases, FullDiskExportTest,
                         ::testing::Combine(::testing::ValuesIn(kAllEngines),
                                            ::testing::ValuesIn(kCases)),
                         ParamName);

}  // namespace
}  // namespace palvo::testing
