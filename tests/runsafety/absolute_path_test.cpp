#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <map>
#include <string>

#include "tests/export/receipt_rows.h"
#include "tests/support/engine.h"
#include "tests/support/settings_file.h"
#include "tests/support/temp_dir.h"

// A path in the settings that is relative or a Windows path fails the pass
// before anything is touched, with one note naming the setting and value,
// and after it the box of the import pass that failed.
namespace palvo::testing {
namespace {

using EntryPoint = std::int16_t (*)();

struct PathCase {
  const char* plugin;  // "recvlink" or "assetlink"
  const char* entry;   // "Fore" or "Aft"
  const char* setting;
  const char* value;
  int status;
  const char* box;  // shown after the note, or null
};

const char kVendorBox[] = "Caught Error from import->Process(eTabVendor)";
const char kLocationBox[] = "Caught Error from import->Process(eTabLocation)";

const PathCase kCases[] = {
    {"recvlink", "Fore", "ForeAftImportFile", "import.txt", -12, kVendorBox},
    {"recvlink", "Fore", "ForeAftImportFile", "C:\\Palvo\\import.txt", -12, kVendorBox},
    {"recvlink", "Fore", "MySQL_DB", "store.db", -2, kVendorBox},
    {"recvlink", "Aft", "ForeAftExportFile", "C:\\Palvo\\export.txt", -14, nullptr},
    {"recvlink", "Aft", "ForeAftExportFile", "out/export.txt", -14, nullptr},
    {"recvlink", "Aft", "MySQL_DB", "C:\\data\\store.db", -2, nullptr},
    {"assetlink", "Fore", "Path", "assets.db", -2, kLocationBox},
    {"assetlink", "Aft", "Path", "file:assets.db", -2, nullptr},
};

TEST(AbsolutePathTest, OtherPathsFailBeforeAnythingIsTouched) {
  for (const PathCase& c : kCases) {
    SCOPED_TRACE(std::string(c.plugin) + " " + c.entry + " " + c.setting + "=" + c.value);
    TestStore store(Engine::kSQLite);
    AddHeader(store, 1);
    TempDir dir;
    const bool receiving = std::string(c.plugin) == "recvlink";
    std::map<std::string, std::string> values;
    if (receiving)
      values = store.Settings();
    else
      values = {{"DBType", "Access"}, {"Path", dir.File("assets.db")}};
    values["ForeAftDll"] = std::string(c.plugin) + ".so";
    values["ForeAftImportFile"] = dir.File("import.txt");
    values["ForeAftExportFile"] = dir.File("export.txt");
    values[c.setting] = c.value;
    WriteFile(dir.File("import.txt"), "");
    SettingsFile settings(values);
    const std::string report = dir.File("report.log");
    setenv("PALVO_REPORT", report.c_str(), 1);

    void* library =
        dlopen((std::string(PALVO_BUILD_DIR) + "/" + c.plugin + ".so").c_str(), RTLD_NOW);
    ASSERT_NE(library, nullptr) << dlerror();
    const auto entry = reinterpret_cast<EntryPoint>(dlsym(library, c.entry));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry(), c.status);
    dlclose(library);
    unsetenv("PALVO_REPORT");

    const std::string note = std::string(" note: ") + c.setting +
                             " must be an absolute path, not \"" + c.value +
                             "\": nothing was done\n";
    const std::string text = ReadFile(report);
    const std::string first_line = text.substr(0, text.find('\n') + 1);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), c.box != nullptr ? 2 : 1) << text;
    EXPECT_TRUE(first_line.ends_with(note)) << text;
    if (c.box != nullptr) {
      EXPECT_TRUE(text.ends_with(std::string("] ") + c.box + "\n")) << text;
    }
    EXPECT_FALSE(FileExists(c.value));
    EXPECT_FALSE(FileExists(std::string(c.value) + ".lock"));
    EXPECT_TRUE(FileExists(dir.File("import.txt")));
    EXPECT_FALSE(FileExists(dir.File("export.txt")));
    if (receiving) {
      EXPECT_EQ(HeaderStatus(store, 1), "0");
    }
  }
}

}  // namespace
}  // namespace palvo::testing
