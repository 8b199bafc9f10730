// The asset Fore on a disk that fails under the store: at a write of the
// database, a write of its journal or a sync, once or from then on, at every
// point of a run. A failed write is a failed pass, and a run on a sound disk
// afterwards leaves the store exactly as one clean run does.
#include "tests/support/failing_disk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asset/import/asset_import.h"
#include "tests/asset/asset_store.h"
#include "tests/support/capture_sink.h"
#include "tests/support/settings_file.h"
#include "tests/support/temp_dir.h"

namespace palvo::asset {
namespace {

using palvo::testing::DiskFault;
using palvo::testing::FailingDisk;
using palvo::testing::ImportFields;
using palvo::testing::ImportText;
using Rows = std::vector<std::string>;

// Location 12 and department 7 known, asset A1 known, each with change rows.
const std::string kKnownRows =
    "insert into config (UniqueID, ConfigID, ElementID, ElementText) values "
    "(1, 257, 12, 'Office'), (2, 258, 7, 'Finance');"
    "insert into hhmodconfig (HandHeldID, PCUID, ModiAttrib) values "
    "(1, 1, 0), (2, 1, 0), (1, 2, 0), (1, 3, 0);"
    "insert into master001 (UniqueID, ModuleCode, Version, ID, DeptID, LocationID, Descr, "
    "ModelNo, SerialNo) values (10, 1, 0, 'A1', 7, 12, 'Laptop', 'LX-14', 'SN1');"
    "insert into hhmodmaster001 (HandHeldID, PCUID, ModiAttrib) values (1, 10, 0), (2, 10, 0);";

// A renamed location, a new department, a changed and two new assets.
std::string ImportFile() {
  const std::vector<ImportFields> lines = {
      {"A1", "7", "Finance", "Laptop", "12", "Main office", "LX-14", "SN2"},
      {"B2", "8", "Sales", "Desk", "12", "Main office"},
      {"C3", "8", "Sales", "Chair", "12", "Main office"},
  };
  std::string text;
  for (const ImportFields& line : lines) text += ImportText(line) + "\r\n";
  return text;
}

// Everything a run changes, to compare stores by.
Rows Snapshot(const palvo::testing::AssetStore& store) {
  Rows rows;
  for (const char* sql :
       {"select ConfigID, ElementID, ElementText from config order by ConfigID, ElementID",
        "select HandHeldID, PCUID, ModiAttrib from hhmodconfig order by HandHeldID, PCUID",
        "select ID, DeptID, LocationID, Descr, ModelNo, SerialNo from master001 order by ID",
        "select HandHeldID, PCUID, ModiAttrib from hhmodmaster001 order by HandHeldID, PCUID"}) {
    for (const std::string& row : store.Rows(sql)) rows.push_back(row);
    rows.push_back("--");
  }
  return rows;
}

struct ImportRun {
  palvo::testing::TempDir dir;
  palvo::testing::AssetStore store{dir.File("asset.db")};
  std::string import_path = dir.File("assets.txt");
  palvo::testing::SettingsFile settings{{{"DBType", "Access"},
                                         {"Path", store.path()},
                                         {"ForeAftDll", "assetlink.so"},
                                         {"ForeAftImportFile", import_path},
                                         {"ForeAftExportFile", dir.File("export.txt")}}};
  palvo::testing::CaptureSink sink;

  ImportRun() {
    store.Exec(kKnownRows);
    palvo::testing::WriteFile(import_path, ImportFile());
  }
  Status Fore() {
    AssetImportProcessor processor;
    return RunAssetImport(processor);
  }
};

Rows CleanResult() {
  ImportRun run;
  EXPECT_EQ(run.Fore(), 0);
  return Snapshot(run.store);
}

class FailingDiskTest : public ::testing::TestWithParam<DiskFault> {};

TEST_P(FailingDiskTest, FailedWriteFailsThePassAndTheNextRunCompletesIt) {
  const Rows clean = CleanResult();
  const DiskFault& fault = GetParam();
  int points_that_failed = 0;
  for (int point = 0;; ++point) {
    SCOPED_TRACE("fault at call " + std::to_string(point));
    ImportRun run;
    Status status = 0;
    int failures = 0;
    {
      FailingDisk disk(fault.call, point, fault.for_good, fault.error);
      status = run.Fore();
      failures = disk.failures();
    }
    if (failures == 0) {
      EXPECT_EQ(status, 0);  // the run made fewer calls than `point`
      break;
    }
    ++points_that_failed;
    // The write step's status, after its two boxes and the pass's own.
    EXPECT_EQ(status, -8) << "a run whose store failed under it";
    ASSERT_EQ(run.sink.boxes.size(), 3u);
    EXPECT_TRUE(run.sink.boxes[2].starts_with("Caught Error from import->Process("));
    run.sink.boxes.clear();
    EXPECT_EQ(run.Fore(), 0);
    EXPECT_EQ(run.sink.boxes, Rows{});
    EXPECT_EQ(Snapshot(run.store), clean);
  }
  EXPECT_GT(points_that_failed, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailingDiskTest,
    ::testing::Values(
        DiskFault{"DatabaseWriteOnce", FailingDisk::Call::kDatabaseWrite, false,
                  FailingDisk::Error::kIoError},
        DiskFault{"DatabaseWriteForGood", FailingDisk::Call::kDatabaseWrite, true,
                  FailingDisk::Error::kIoError},
        DiskFault{"JournalWriteOnce", FailingDisk::Call::kJournalWrite, false,
                  FailingDisk::Error::kIoError},
        DiskFault{"JournalWriteForGood", FailingDisk::Call::kJournalWrite, true,
                  FailingDisk::Error::kIoError},
        DiskFault{"DiskFullForGood", FailingDisk::Call::kJournalWrite, true,
                  FailingDisk::Error::kDiskFull},
        DiskFault{"SyncOnce", FailingDisk::Call::kSync, false, FailingDisk::Error::kIoError},
        DiskFault{"SyncForGood", FailingDisk::Call::kSync, true, FailingDisk::Error::kIoError}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace palvo::asset
