#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/export/receipt_rows.h"
#include "tests/support/engine.h"
#include "tests/support/settings_file.h"
#include "tests/support/temp_dir.h"

// The whole Aft of the built plug-in, loaded as the conduit loads it.
namespace palvo::testing {
namespace {

using EntryPoint = std::int16_t (*)();

// Closes the library on every exit from the test.
class Library {
 public:
  explicit Library(const std::string& path)
      : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
  ~Library() {
    if (handle_ != nullptr) dlclose(handle_);
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  void* handle() const { return handle_; }

 private:
  void* handle_;
};

class AftPluginTest : public ::testing::TestWithParam<Engine> {
 protected:
  AftPluginTest() : store_(GetParam()), settings_(Settings()) {
    setenv("PALVO_REPORT", report_path_.c_str(), 1);
  }
  ~AftPluginTest() override { unsetenv("PALVO_REPORT"); }

  std::map<std::string, std::string> Settings() {
    std::map<std::string, std::string> values = store_.Settings();
    values["ForeAftDll"] = "recvlink.so";
    values["ForeAftImportFile"] = dir_.File("import.txt");
    values["ForeAftExportFile"] = export_path_;
    return values;
  }

  // Receipts as hand-helds bring them back: three headers of two or three
  // lines, each line with a few details, and one header with no lines.
  void AddReceipts() {
    AddReferenceRows(store_);
    for (int header = 1; header <= 3; ++header) {
      AddHeader(store_, header);
      for (int line = 1; line <= 1 + header % 2 + 1; ++line) {
        AddLine(store_, header, line);
        for (int detail = 1; detail <= line + 1; ++detail) AddDetail(store_, header, line, detail);
      }
    }
    AddHeader(store_, 4);
  }

  std::int16_t CallAft() {
    Library library(std::string(PALVO_BUILD_DIR) + "/recvlink.so");
    EXPECT_NE(library.handle(), nullptr) << dlerror();
    if (library.handle() == nullptr) return 1;
    auto aft = reinterpret_cast<EntryPoint>(dlsym(library.handle(), "Aft"));
    EXPECT_NE(aft, nullptr) << dlerror();
    return aft == nullptr ? 1 : aft();
  }

  std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (const std::string& record : SplitRecords(ReadFile(export_path_))) {
      keys.push_back(RecordKey(record));
    }
    return keys;
  }

  TestStore store_;
  TempDir dir_;
  std::string export_path_ = dir_.File("receipts.txt");
  std::string report_path_ = dir_.File("report.txt");
  SettingsFile settings_;
};

TEST_P(AftPluginTest, ExportsEveryNewReceiptAndMarksIt) {
  AddReceipts();

  EXPECT_EQ(CallAft(), 0);

  const std::vector<std::string> expected = {
      "HDR 1",     "LIN 1/1",   "DET 1/1/1", "DET 1/1/2", "LIN 1/2",   "DET 1/2/1", "DET 1/2/2",
      "DET 1/2/3", "LIN 1/3",   "DET 1/3/1", "DET 1/3/2", "DET 1/3/3", "DET 1/3/4", "HDR 2",
      "LIN 2/1",   "DET 2/1/1", "DET 2/1/2", "LIN 2/2",   "DET 2/2/1", "DET 2/2/2", "DET 2/2/3",
      "HDR 3",     "LIN 3/1",   "DET 3/1/1", "DET 3/1/2", "LIN 3/2",   "DET 3/2/1", "DET 3/2/2",
      "DET 3/2/3", "LIN 3/3",   "DET 3/3/1", "DET 3/3/2", "DET 3/3/3", "DET 3/3/4", "HDR 4"};
  EXPECT_EQ(Keys(), expected);
  for (int header = 1; header <= 4; ++header) EXPECT_EQ(HeaderStatus(store_, header), "1");
  // Only the summary of the pass.
  const std::string report = ReadFile(report_path_);
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
  EXPECT_NE(report.find("] note: export to " + export_path_ +
                        ": 4 headers, 8 lines and 23 details written, "),
            std::string::npos)
      << report;

  EXPECT_EQ(CallAft(), 0);  // nothing new
  EXPECT_EQ(Keys().size(), expected.size());
}

TEST_P(AftPluginTest, FailedPassReturnsItsStatusAndReportsThroughTheSink) {
  AddReceipts();
  store_.Exec("DROP TABLE detail002");

  EXPECT_EQ(CallAft(), -3);

  const std::string report = ReadFile(report_path_);
  const std::string module = " recvlink[" + std::to_string(getpid()) + "] ";
  EXPECT_NE(report.find(module + "Palvo conduit: SELECT * from detail002 where HeaderID = 1 and "
                                 "Line =1 \n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find(module + "Source: Err=-1, Descr="), std::string::npos) << report;
  EXPECT_EQ(ReadFile(export_path_), "");
  EXPECT_EQ(HeaderStatus(store_, 1), "0");
}

INSTANTIATE_TEST_SUITE_P(Engines, AftPluginTest, ::testing::ValuesIn(kAllEngines), EngineParamName);

}  // namespace
}  // namespace palvo::testing
