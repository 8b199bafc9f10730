#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "tests/asset/asset_store.h"
#include "tests/export/receipt_rows.h"
#include "tests/support/engine.h"
#include "tests/support/settings_file.h"
#include "tests/support/temp_dir.h"

// A run whose store lock cannot be had says so, with the reason, and goes on;
// a store path that names no store leaves no lock file behind.
namespace palvo::testing {
namespace {

using EntryPoint = std::int16_t (*)();

// Both plug-ins' stores, settings pointing at them, and an import file with
// one record for each.
class Stores {
 public:
  Stores() {
    AddReferenceRows(receiving);
    AddHeader(receiving, 1);
  }
  std::map<std::string, std::string> Settings(const std::string& plugin) const {
    std::map<std::string, std::string> values =
        plugin == "recvlink"
            ? receiving.Settings()
            : std::map<std::string, std::string>{{"DBType", "Access"}, {"Path", asset.path()}};
    values["ForeAftDll"] = plugin + ".so";
    values["ForeAftImportFile"] = dir.File("import.txt");
    values["ForeAftExportFile"] = dir.File("export.txt");
    return values;
  }
  void WriteImport(const std::string& plugin) const {
    WriteFile(dir.File("import.txt"),
              plugin == "recvlink"
                  ? "VND|V-NEW|New vendor\r\n"
                  : ImportText({"A1", "7", "Finance", "Laptop", "12", "Office"}) + "\r\n");
  }

  TempDir dir;
  TestStore receiving{Engine::kSQLite};
  AssetStore asset{dir.File("assets.db")};
};

// Calls one entry point of the built plug-in; its reports go to `report`.
int Call(const std::string& plugin, const char* entry, const std::string& report) {
  setenv("PALVO_REPORT", report.c_str(), 1);
  void* library = dlopen((std::string(PALVO_BUILD_DIR) + "/" + plugin + ".so").c_str(), RTLD_NOW);
  EXPECT_NE(library, nullptr) << dlerror();
  if (library == nullptr) return 999;
  const auto function = reinterpret_cast<EntryPoint>(dlsym(library, entry));
  const int status = function != nullptr ? function() : 999;
  dlclose(library);
  unsetenv("PALVO_REPORT");
  return status;
}

struct UnlockedCase {
  const char* name;
  const char* plugin;
  const char* entry;
  // What the run changed, read back afterwards.
  std::function<bool(Stores&)> did_its_work;
};

class UnlockedRun : public ::testing::TestWithParam<UnlockedCase> {};

// The lock file's path is taken by a folder, so the lock file cannot be
// created: the run goes on without the lock and one note says so.
TEST_P(UnlockedRun, GoesOnAndSaysWhy) {
  const UnlockedCase& c = GetParam();
  Stores stores;
  const std::map<std::string, std::string> values = stores.Settings(c.plugin);
  SettingsFile settings(values);
  stores.WriteImport(c.plugin);
  const std::string store =
      std::string(c.plugin) == "recvlink" ? values.at("MySQL_DB") : values.at("Path");
  std::filesystem::create_directory(store + ".lock");

  const std::string report = stores.dir.File("report.log");
  EXPECT_EQ(Call(c.plugin, c.entry, report), 0);
  const std::string text = ReadFile(report);
  EXPECT_NE(text.find("] note: this run goes on without the run lock of the store " + store +
                      ": the lock file " + store +
                      ".lock cannot be created: Is a directory; another run may work on the "
                      "store at the same time\n"),
            std::string::npos)
      << text;
  EXPECT_TRUE(c.did_its_work(stores)) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Plugins, UnlockedRun,
    ::testing::Values(UnlockedCase{"ReceivingFore", "recvlink", "Fore",
                                   [](Stores& s) {
                                     return s.receiving.QueryValue(
                                                "SELECT COUNT(*) FROM vendor WHERE ID = 'V-NEW'") ==
                                            "1";
                                   }},
                      UnlockedCase{"ReceivingAft", "recvlink", "Aft",
                                   [](Stores& s) { return HeaderStatus(s.receiving, 1) == "1"; }},
                      UnlockedCase{"AssetFore", "assetlink", "Fore",
                                   [](Stores& s) { return s.asset.Count("master001") == 1; }},
                      UnlockedCase{"AssetAft", "assetlink", "Aft",
                                   [](Stores& s) { return FileExists(s.dir.File("export.txt")); }}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

struct MistypedCase {
  const char* name;
  const char* plugin;
  const char* entry;
  const char* note;  // the note that names the path, after "note: "
};

class MistypedStorePath : public ::testing::TestWithParam<MistypedCase> {};

// A store path with a typo names no store: no "<name>.lock" is made there.
TEST_P(MistypedStorePath, LeavesNoLockFile) {
  const MistypedCase& c = GetParam();
  Stores stores;
  std::map<std::string, std::string> values = stores.Settings(c.plugin);
  const std::string mistyped = stores.dir.File("stroe.db");
  values[std::string(c.plugin) == "recvlink" ? "MySQL_DB" : "Path"] = mistyped;
  SettingsFile settings(values);
  stores.WriteImport(c.plugin);

  const std::string report = stores.dir.File("report.log");
  EXPECT_NE(Call(c.plugin, c.entry, report), 0);
  EXPECT_FALSE(FileExists(mistyped + ".lock"));
  const std::string text = ReadFile(report);
  EXPECT_NE(text.find(std::string("] note: ") + c.note + mistyped), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Plugins, MistypedStorePath,
                         ::testing::Values(
                             // No pass creates a missing receiving store: its open fails and
                             // names the path.
                             MistypedCase{"ReceivingAft", "recvlink", "Aft", "the SQLite store "},
                             MistypedCase{"AssetFore", "assetlink", "Fore", "the asset store "},
                             MistypedCase{"AssetAft", "assetlink", "Aft", "the asset store "}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace palvo::testing
