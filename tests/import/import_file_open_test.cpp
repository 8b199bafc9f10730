// Import files that are missing or cannot be opened: decided before any
// session is opened, so the settings name a store that does not exist.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "receiving/import/import_passes.h"
#include "receiving/import/import_processor.h"
#include "tests/support/capture_sink.h"
#include "tests/support/settings_file.h"
#include "tests/support/temp_dir.h"

namespace palvo::testing {
namespace {

using Strings = std::vector<std::string>;

class ImportFileOpenTest : public ::testing::Test {
 protected:
  TempDir dir_;
  std::string import_path_ = dir_.File("import.txt");
  SettingsFile settings_{{{"DBType", "MySQL"},
                          {"MySQL_Driver", "No Such Driver"},
                          {"MySQL_Server", "nowhere"},
                          {"MySQL_DB", "none"},
                          {"MySQL_UID", "nobody"},
                          {"MySQL_PWD", "unused"},
                          {"ForeAftDll", "recvlink.so"},
                          {"ForeAftImportFile", import_path_},
                          {"ForeAftExportFile", dir_.File("export.txt")}}};
  CaptureSink boxes_;
};

TEST_F(ImportFileOpenTest, NoImportFileIsNothingToImport) {
  ImportProcessor processor;
  EXPECT_EQ(RunImportPasses(processor), 0);
  EXPECT_TRUE(boxes_.boxes.empty()) << ::testing::PrintToString(boxes_.boxes);
  EXPECT_FALSE(processor.FileOpened());
  EXPECT_FALSE(processor.ImportFileIsOpen());
  EXPECT_FALSE(processor.HasRecordObjects());
}

// A file that is there but cannot be opened must not pass for a missing one,
// or its records would never be imported and nobody would know.
TEST_F(ImportFileOpenTest, AFileThatCannotBeOpenedFailsTheFirstPass) {
  ASSERT_EQ(symlink(import_path_.c_str(), import_path_.c_str()), 0);  // a loop
  ImportProcessor processor;

  EXPECT_EQ(RunImportPasses(processor), -12);

  EXPECT_EQ(boxes_.boxes, (Strings{"Could not read import file " + import_path_ +
                                       ": Too many levels of symbolic links (errno 40)",
                                   "Caught Error from import->Process(eTabVendor)"}));
  EXPECT_FALSE(processor.FileOpened());
}

TEST(ImportProcessor, StartsEmpty) {
  ImportProcessor processor;
  EXPECT_EQ(processor.ImportFilePath(), "");
  EXPECT_EQ(processor.SqlText(), "");
  EXPECT_FALSE(processor.ImportFileIsOpen());
  EXPECT_FALSE(processor.FileOpened());
  EXPECT_FALSE(processor.RecordReady());
  EXPECT_FALSE(processor.HasRecordObjects());
  const ImportRecord& r = processor.Current();
  for (std::int32_t value : {r.ItemID, r.VendorID, r.CustomerID, r.ClassID, r.Status, r.UMMult,
                             r.Weight, r.LocationID, r.Price1}) {
    EXPECT_EQ(value, 0);
  }
  EXPECT_EQ(r.Retail, 0.0);
  EXPECT_EQ(r.ID, "");
  EXPECT_EQ(processor.CloseImportFile(), 0);
  EXPECT_EQ(processor.CloseImportFile(), 0);
}

}  // namespace
}  // namespace palvo::testing
