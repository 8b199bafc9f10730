// The asset Fore commits its rows in groups. A run that dies in the middle
// of a group (here: the disk fails at a commit) loses whole rows only, each
// with its flag, and the next run over the same file completes the store to
// what one clean run leaves.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "asset/import/asset_import.h"
#include "tests/asset/asset_store.h"
#include "tests/support/capture_sink.h"
#include "tests/support/failing_disk.h"
#include "tests/support/settings_file.h"
#include "tests/support/temp_dir.h"

namespace palvo::asset {
namespace {

using palvo::testing::FailingDisk;
using palvo::testing::ImportFields;
using palvo::testing::ImportText;
using Rows = std::vector<std::string>;

// More assets than one group holds.
constexpr int kAssets = 2500;

std::string AssetId(int i) { return "A" + std::to_string(i); }

// Every asset known with serial "old" and a change row for hand-held 1.
std::string KnownAssets() {
  std::string sql =
      "insert into config (UniqueID, ConfigID, ElementID, ElementText) values "
      "(1, 257, 12, 'Office'), (2, 258, 7, 'Finance');";
  for (int i = 0; i < kAssets; ++i) {
    const std::string key = std::to_string(100 + i);
    sql +=
        "insert into master001 (UniqueID, ModuleCode, Version, ID, DeptID, LocationID, Descr, "
        "ModelNo, SerialNo) values (" +
        key + ", 1, 0, '" + AssetId(i) + "', 7, 12, 'Laptop', 'LX', 'old');" +
        "insert into hhmodmaster001 (HandHeldID, PCUID, ModiAttrib) values (1, " + key + ", 0);";
  }
  return sql;
}

// Every asset with serial "new".
std::string ImportFile() {
  std::string text;
  for (int i = 0; i < kAssets; ++i) {
    text +=
        ImportText({AssetId(i), "7", "Finance", "Laptop", "12", "Office", "LX", "new"}) + "\r\n";
  }
  return text;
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
    store.Exec("begin;" + KnownAssets() + "commit;");
    palvo::testing::WriteFile(import_path, ImportFile());
  }
  Status Fore() {
    AssetImportProcessor processor;
    return RunAssetImport(processor);
  }
  // Assets written with the new serial, and assets flagged.
  std::int64_t Written() const { return store.Count("master001 where SerialNo = 'new'"); }
  std::int64_t Flagged() const { return store.Count("hhmodmaster001 where ModiAttrib = 1"); }
  // Assets whose write and flag disagree.
  std::int64_t HalfDone() const {
    return store.Count(
        "master001 m join hhmodmaster001 h on h.PCUID = m.UniqueID "
        "where (m.SerialNo = 'new') <> (h.ModiAttrib = 1)");
  }
};

TEST(GroupedCommitTest, CleanRunWritesAndFlagsEveryAsset) {
  ImportRun run;
  EXPECT_EQ(run.Fore(), 0);
  EXPECT_EQ(run.Written(), kAssets);
  EXPECT_EQ(run.Flagged(), kAssets);
  EXPECT_EQ(run.sink.boxes, Rows{});
}

// A failed sync at the first, a later and the last group's commit.
class GroupLostTest : public ::testing::TestWithParam<int> {};

TEST_P(GroupLostTest, RunDyingInAGroupLosesWholeRowsAndTheNextRunCompletesIt) {
  ImportRun run;
  int failures = 0;
  Status status = 0;
  {
    FailingDisk disk(FailingDisk::Call::kSync, GetParam(), false);
    status = run.Fore();
    failures = disk.failures();
  }
  ASSERT_GT(failures, 0) << "the run made fewer syncs";
  EXPECT_EQ(status, -8);
  EXPECT_LT(run.Written(), kAssets);
  EXPECT_EQ(run.HalfDone(), 0);

  run.sink.boxes.clear();
  EXPECT_EQ(run.Fore(), 0);
  EXPECT_EQ(run.sink.boxes, Rows{});
  EXPECT_EQ(run.Written(), kAssets);
  EXPECT_EQ(run.Flagged(), kAssets);
}

INSTANTIATE_TEST_SUITE_P(SyncPoints, GroupLostTest, ::testing::Values(0, 3, 6),
                         [](const auto& param_info) {
                           return "SyncPoint" + std::to_string(param_info.param);
                         });

}  // namespace
}  // namespace palvo::asset
