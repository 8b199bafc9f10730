// The setup program (cpack -G NSIS) as an administrator runs it silently: it
// installs into the folder named, writes the DataStore values it is given
// and keeps those already there, registers its uninstaller, and conduit.exe
// runs both plug-ins from the installed folder; the uninstaller removes the
// files and keeps the settings unless asked. One test, since each step needs
// the one before and an installation costs seconds under Wine.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "core/platform/settings_store.h"
#include "core/platform/wide_text.h"
#include "tests/asset/asset_store.h"
#include "tests/support/engine.h"
#include "tests/support/temp_dir.h"
#include "tests/windows/registry_values.h"
#include "tests/windows/run_program.h"

namespace palvo::testing {
namespace {

const std::string kInstaller = PALVO_INSTALLER;
const wchar_t kUninstallKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\palvo-conduit";

// A Unix path of the tests' temporary folder as Windows names it under
// Wine (drive Z: is the Unix root): the setup program wants a drive.
std::string WindowsPath(std::string path) {
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path.starts_with("\\") ? "Z:" + path : path;
}

// An option of the setup program, its value quoted (it may hold blanks or
// slashes).
std::string Option(const std::string& name, const std::string& value) {
  return "/" + name + "=\"" + value + "\"";
}

// A DataStore value as the plug-ins read it, through the project's own
// reader of the registry key.
std::string Setting(const std::string& name) {
  SettingsStore key;
  if (key.Open() != 0) return "(no key)";
  std::string value;
  if (key.QueryString(name, 256, value) != 0) return "(missing)";
  return value;
}

// A value of the entry in Add/Remove Programs; empty when there is none.
std::string UninstallValue(const wchar_t* name) {
  wchar_t buffer[1024];
  DWORD bytes = sizeof buffer;
  if (RegGetValueW(HKEY_LOCAL_MACHINE, kUninstallKey, name, RRF_RT_REG_SZ, nullptr, buffer,
                   &bytes) != ERROR_SUCCESS) {
    return "";
  }
  return Utf8FromWide(buffer);
}

const char* const kInstalledFiles[] = {
    "conduit.exe",
    "recvlink.dll",
    "assetlink.dll",
    "README.md",
    "datastore.reg.example",
    "schema\\receiving.mariadb.sql",
    "schema\\receiving.mssql.sql",
    "schema\\asset.sqlite.sql",
};

TEST(InstallerTest, InstallsKeepsSettingsRunsBothPluginsAndUninstalls) {
  ASSERT_TRUE(FileExists(kInstaller))
      << "no setup program " << kInstaller << ": make it with cpack -G NSIS in the build folder";
  TestStore store(Engine::kMariaDB);
  TempDir dir;
  // PALVO_REGISTRY unset, and no DataStore key until the setup program
  // writes it; the key goes at the end.
  RegistryValues registry({});
  RegistryValues::DeleteKey();
  const std::string folder = WindowsPath(dir.File("Programme \xC3\x9C/Palvo"));
  const std::string import_path = dir.File("import.txt");
  const std::string export_path = dir.File("export.txt");
  std::map<std::string, std::string> given = store.Settings();

  SCOPED_TRACE("first installation");
  // /D= comes last, unquoted.
  ProgramOutcome outcome = RunProgram(
      kInstaller,
      {"/S", "/PLUGIN=recvlink", "/DBTYPE=MySQL", Option("DRIVER", given["MySQL_Driver"]),
       Option("SERVER", given["MySQL_Server"]), Option("DATABASE", given["MySQL_DB"]),
       Option("USER", given["MySQL_UID"]), Option("PASSWORD", given["MySQL_PWD"]),
       Option("IMPORTFILE", import_path), Option("EXPORTFILE", export_path), "/D=" + folder},
      dir.path());
  ASSERT_EQ(outcome.exit_code, 0u) << outcome.err;
  for (const char* name : kInstalledFiles) {
    EXPECT_TRUE(FileExists(folder + "\\" + name)) << name;
  }
  EXPECT_TRUE(FileExists(folder + "\\uninstall.exe"));
  EXPECT_EQ(Setting("ForeAftDll"), folder + "\\recvlink.dll");
  EXPECT_EQ(Setting("DBType"), "MySQL");
  for (const char* name : {"MySQL_Driver", "MySQL_Server", "MySQL_DB", "MySQL_UID", "MySQL_PWD"}) {
    EXPECT_EQ(Setting(name), given[name]) << name;
  }
  EXPECT_EQ(Setting("ForeAftImportFile"), import_path);
  EXPECT_EQ(Setting("ForeAftExportFile"), export_path);
  // Nothing that was not given: no other group's password, no encoding.
  EXPECT_EQ(Setting("MSSQL_PWD"), "(missing)");
  EXPECT_EQ(Setting("ForeAftFileEncoding"), "(missing)");
  EXPECT_EQ(UninstallValue(L"UninstallString"), "\"" + folder + "\\uninstall.exe\"");
  EXPECT_EQ(UninstallValue(L"InstallLocation"), folder);

  SCOPED_TRACE("conduit.exe and the receiving plug-in from the installed folder");
  const std::string conduit = folder + "\\conduit.exe";
  outcome = RunProgram(conduit, {"--version"}, dir.path());
  EXPECT_EQ(outcome.exit_code, 0u);
  EXPECT_TRUE(outcome.out.starts_with("conduit ")) << outcome.out;
  WriteFile(import_path, "VND|V001|North Supply\r\n");
  outcome = RunProgram(conduit, {"sync"}, dir.path());
  EXPECT_EQ(outcome.exit_code, 0u) << outcome.err;
  EXPECT_EQ(outcome.out, "Fore: 0\r\nAft: 0\r\n") << outcome.err;
  EXPECT_EQ(store.QueryValue("SELECT Descr FROM vendor WHERE ID = 'V001'"), "North Supply");
  EXPECT_TRUE(FileExists(export_path));

  SCOPED_TRACE("second installation over the first");
  outcome = RunProgram(
      kInstaller,
      {"/S", "/PLUGIN=assetlink", "/SERVER=elsewhere", "/ENCODING=UTF-8", "/D=" + folder},
      dir.path());
  ASSERT_EQ(outcome.exit_code, 0u) << outcome.err;
  EXPECT_EQ(Setting("ForeAftDll"), folder + "\\recvlink.dll");
  EXPECT_EQ(Setting("MySQL_Server"), given["MySQL_Server"]);
  EXPECT_EQ(Setting("MySQL_PWD"), given["MySQL_PWD"]);
  EXPECT_EQ(Setting("ForeAftFileEncoding"), "UTF-8");

  SCOPED_TRACE("the asset plug-in from the installed folder");
  AssetStore assets(dir.File("asset.db"));
  registry.Set("DBType", "Access");
  registry.Set("Path", assets.path());
  WriteFile(import_path, ImportText({"A1", "7", "Finance", "Laptop", "12", "Office"}) + "\r\n");
  outcome =
      RunProgram(conduit, {"sync", "--plugin", "\"" + folder + "\\assetlink.dll\""}, dir.path());
  EXPECT_EQ(outcome.exit_code, 0u) << outcome.err;
  EXPECT_EQ(outcome.out, "Fore: 0\r\nAft: 0\r\n") << outcome.err;
  EXPECT_EQ(assets.Rows("select ID, Descr from master001"), std::vector<std::string>{"A1|Laptop"});

  SCOPED_TRACE("uninstallation");
  // _?= runs the uninstaller in place, so this waits for it; it then cannot
  // remove itself (run from Add/Remove Programs, it works from a copy).
  const std::string uninstaller = folder + "\\uninstall.exe";
  outcome = RunProgram(uninstaller, {"/S", "_?=" + folder}, dir.path());
  ASSERT_EQ(outcome.exit_code, 0u) << outcome.err;
  for (const char* name : kInstalledFiles) {
    EXPECT_FALSE(FileExists(folder + "\\" + name)) << name;
  }
  EXPECT_FALSE(FileExists(folder + "\\schema"));
  EXPECT_EQ(UninstallValue(L"UninstallString"), "");
  EXPECT_EQ(Setting("MySQL_PWD"), given["MySQL_PWD"]);

  SCOPED_TRACE("uninstallation that removes the settings");
  outcome = RunProgram(uninstaller, {"/S", "/REMOVESETTINGS", "_?=" + folder}, dir.path());
  ASSERT_EQ(outcome.exit_code, 0u) << outcome.err;
  EXPECT_EQ(Setting("DBType"), "(no key)");
}

}  // namespace
}  // namespace palvo::testing
