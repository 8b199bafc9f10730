#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/support/engine.h"
#include "tests/support/settings_file.h"
#include "tests/support/temp_dir.h"

// Settings that cannot be read: every pass shows the settings' boxes and
// fails with the status of the step it fails at in its own order, never
// with that of a later step's check made before them (a path rule applied
// before the settings were read, a run lock taken with half the settings).
namespace palvo::testing {
namespace {

using EntryPoint = std::int16_t (*)();
using Values = std::map<std::string, std::string>;
using Strings = std::vector<std::string>;

const char kHive[] =
    "Palvo: Could not open registry hive Software\\Tarnell, Inc.\\Palvo\\DataStore, "
    "error = 2";
const char kVendorBox[] = "Caught Error from import->Process(eTabVendor)";
const char kLocationBox[] = "Caught Error from import->Process(eTabLocation)";

struct SettingsCase {
  const char* name;
  const char* plugin;  // "recvlink" or "assetlink"
  const char* entry;   // "Fore" or "Aft"
  // The values changed from a readable set (an empty value: left out); no
  // settings file at all when `no_file`.
  Values changes;
  bool no_file;
  int status;
  Strings boxes;  // in order
};
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

Strings Times(int n, const std::string& box) { return Strings(static_cast<std::size_t>(n), box); }

const SettingsCase kCases[] = {
    {"ReceivingNoFile", "recvlink", "Fore", {}, true, -2, Times(5, kHive)},
    {"ReceivingDbTypeUnknown",
     "recvlink",
     "Fore",
     {{"DBType", "mysql"}},
     false,
     -2,
     Times(5, "DBType in registry contains incorrect value")},
    {"ReceivingDbTypeMissing", "recvlink", "Fore", {{"DBType", ""}}, false, -2, {}},
    // The store's relative path is not checked before the settings' boxes.
    {"ReceivingGroupValueMissingWithRelativeStore",
     "recvlink",
     "Fore",
     {{"MySQL_DB", "store.db"}, {"MySQL_PWD", ""}},
     false,
     -2,
     Times(5, "MySQL_PWD not in registry")},
    // Nor the import file's, which the pass checks when it opens the file.
    {"ReceivingRelativeImportFileAfterItsBoxes",
     "recvlink",
     "Fore",
     {{"ForeAftImportFile", "import.txt"}, {"ForeAftExportFile", ""}},
     false,
     -12,
     {"ForeAftExportFile not in registry", kVendorBox}},
    {"AssetForeNoFile", "assetlink", "Fore", {}, true, -2, {kHive, kLocationBox}},
    {"AssetAftNoFile", "assetlink", "Aft", {}, true, -2, {kHive}},
    {"AssetForeImportFileMissing",
     "assetlink",
     "Fore",
     {{"ForeAftImportFile", ""}},
     false,
     -12,
     {"ForeAftImportFile not in registry", kLocationBox}},
    {"AssetForeRelativeStoreAfterItsBoxes",
     "assetlink",
     "Fore",
     {{"Path", "assets.db"}, {"ForeAftImportFile", ""}},
     false,
     -2,
     {"ForeAftImportFile not in registry", kLocationBox}},
    {"AssetAftRelativeStoreAfterItsBoxes",
     "assetlink",
     "Aft",
     {{"Path", "assets.db"}, {"ForeAftImportFile", ""}},
     false,
     -2,
     {"ForeAftImportFile not in registry"}},
    {"AssetAftDbTypeOfAnotherGroup",
     "assetlink",
     "Aft",
     {{"DBType", "MySQL"}},
     false,
     -2,
     {"MySQL_DB not in registry"}},
};

class UnreadableSettingsTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(UnreadableSettingsTest, ShowTheBoxesThenFailAtTheirOwnStep) {
  const SettingsCase& c = GetParam();
  TestStore store(Engine::kSQLite);
  TempDir dir;
  const bool receiving = std::string(c.plugin) == "recvlink";
  Values values = receiving ? store.Settings() : Values{{"DBType", "Access"}};
  if (!receiving) {
    WriteFile(dir.File("assets.db"), "");
    values["Path"] = dir.File("assets.db");
  }
  values["ForeAftDll"] = std::string(c.plugin) + ".so";
  values["ForeAftImportFile"] = dir.File("import.txt");
  values["ForeAftExportFile"] = dir.File("export.txt");
  for (const auto& [name, value] : c.changes) {
    if (value.empty()) {
      values.erase(name);
    } else {
      values[name] = value;
    }
  }
  WriteFile(dir.File("import.txt"), "VND|V1|Acme\n");
  SettingsFile settings(values);
  if (c.no_file) setenv("PALVO_REGISTRY", dir.File("missing.reg").c_str(), 1);
  const std::string report = dir.File("report.log");
  setenv("PALVO_REPORT", report.c_str(), 1);

  void* library = dlopen((std::string(PALVO_BUILD_DIR) + "/" + c.plugin + ".so").c_str(), RTLD_NOW);
  ASSERT_NE(library, nullptr) << dlerror();
  const auto entry = reinterpret_cast<EntryPoint>(dlsym(library, c.entry));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry(), c.status);
  dlclose(library);
  unsetenv("PALVO_REPORT");

  Strings boxes;
  std::string text = ReadFile(report);
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    const std::string shown = line.substr(line.find("] ") + 2);
    if (!shown.starts_with("note: ")) boxes.push_back(shown);
  }
  EXPECT_EQ(boxes, c.boxes) << text;
  EXPECT_TRUE(FileExists(dir.File("import.txt")));
  EXPECT_FALSE(FileExists(dir.File("export.txt")));
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadableSettingsTest, ::testing::ValuesIn(kCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace palvo::testing
