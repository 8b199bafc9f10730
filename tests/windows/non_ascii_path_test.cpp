// Folders and files whose names are not ASCII ("C:\Users\Jürgen\Über"):
// every path reaches the system through the wide API from UTF-8, so the
// import, the export, the record of an earlier pass, the report, the asset
// store and its lock file are found under their own names, whatever the
// machine's code page.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/platform/dynamic_library.h"
#include "core/platform/file_identity.h"
#include "core/platform/process.h"
#include "core/store_lock_file.h"
#include "core/utf8_path.h"
#include "receiving/export/pending_export.h"
#include "tests/asset/asset_store.h"
#include "tests/export/receipt_rows.h"
#include "tests/support/engine.h"
#include "tests/support/temp_dir.h"
#include "tests/windows/registry_values.h"

namespace palvo::testing {
namespace {

using EntryPoint = std::int16_t (*)();

std::int16_t CallPlugin(const std::string& name, const char* entry) {
  DynamicLibrary library;
  std::string error;
  EXPECT_TRUE(library.Open(std::string(PALVO_BUILD_DIR) + "/" + name, error)) << error;
  auto function = reinterpret_cast<EntryPoint>(library.Find(entry));
  EXPECT_NE(function, nullptr) << entry;
  return function == nullptr ? 1 : function();
}

// A folder "Jürgen/Über Daten" in a fresh temporary folder, and the report
// file in it.
class NonAsciiPathTest : public ::testing::Test {
 protected:
  NonAsciiPathTest() {
    std::filesystem::create_directories(PathFromUtf8(folder_));
    SetEnvironmentValue("PALVO_REPORT", report_);
  }
  ~NonAsciiPathTest() override { UnsetEnvironmentValue("PALVO_REPORT"); }

  std::string File(const std::string& name) const { return folder_ + "/" + name; }
  std::string Report() const { return FileExists(report_) ? ReadFile(report_) : ""; }

  TempDir dir_;
  std::string folder_ = dir_.File(
      "J\xC3\xBCrgen/\xC3\x9C"
      "ber Daten");
  std::string report_ = File("Bericht \xC3\xA4.log");
};

TEST_F(NonAsciiPathTest, ReceivingImportExportAndTheRecordOfAnEarlierPass) {
  TestStore store(Engine::kSQLite);
  const std::string import_path = File("Import \xC3\xA9t\xC3\xA9.txt");
  const std::string export_path = File("Eing\xC3\xA4nge.txt");
  std::map<std::string, std::string> values = store.Settings();
  values["ForeAftDll"] = "recvlink.dll";
  values["ForeAftImportFile"] = import_path;
  values["ForeAftExportFile"] = export_path;
  RegistryValues registry(values);

  WriteFile(import_path, "VND|V001|North Supply\r\n");
  EXPECT_EQ(CallPlugin("recvlink.dll", "Fore"), 0) << Report();
  EXPECT_EQ(store.QueryValue("SELECT Descr FROM vendor WHERE ID = 'V001'"), "North Supply");
  EXPECT_FALSE(FileExists(import_path));

  // An earlier pass wrote header 1's records and could not mark it; its
  // record beside the export file says so. This pass marks header 1 and
  // does not write it again.
  AddReferenceRows(store);
  AddHeader(store, 1);
  AddLine(store, 1, 1);
  WriteFile(export_path, "EARLIER\r\nHDR 1 as written\r\n");
  const std::optional<FileIdentity> file = IdentityAt(export_path);
  ASSERT_TRUE(file);
  PendingExport pending;
  pending.offset = 9;
  pending.length = 17;
  pending.device = file->volume;
  pending.inode = file->index;
  pending.headers = {1};
  ASSERT_TRUE(pending.Save(PendingExport::PathFor(export_path)));

  EXPECT_EQ(CallPlugin("recvlink.dll", "Aft"), 0) << Report();

  EXPECT_EQ(ReadFile(export_path), "EARLIER\r\nHDR 1 as written\r\n");
  EXPECT_FALSE(FileExists(PendingExport::PathFor(export_path)));
  EXPECT_NE(Report().find("an earlier pass wrote the records of 1 headers to " + export_path),
            std::string::npos)
      << Report();
  EXPECT_EQ(HeaderStatus(store, 1), "1");
}

TEST_F(NonAsciiPathTest, AssetStoreItsLockFileAndItsFiles) {
  AssetStore store(File("Anlagen \xC3\xB6.db"));
  const std::string import_path = File("Anlagen \xC3\xB6.txt");
  const std::string export_path = File("Inventur \xC3\x9F.txt");
  RegistryValues registry({{"DBType", "Access"},
                           {"Path", store.path()},
                           {"ForeAftDll", "assetlink.dll"},
                           {"ForeAftImportFile", import_path},
                           {"ForeAftExportFile", export_path}});

  WriteFile(import_path, ImportText({"A1", "7", "Finance", "Laptop", "12", "Office"}) + "\r\n");
  EXPECT_EQ(CallPlugin("assetlink.dll", "Fore"), 0) << Report();
  EXPECT_EQ(store.Rows("select ID, Descr from master001"), std::vector<std::string>{"A1|Laptop"});
  EXPECT_TRUE(FileExists(StoreLockFile::LockPath(store.path())));

  EXPECT_EQ(CallPlugin("assetlink.dll", "Aft"), 0) << Report();
  EXPECT_EQ(ReadFile(export_path).size(), 247u);
  EXPECT_NE(Report().find("asset export to " + export_path + ": 1 records written"),
            std::string::npos)
      << Report();
}

}  // namespace
}  // namespace palvo::testing
