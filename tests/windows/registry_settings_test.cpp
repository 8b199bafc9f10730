// The settings read from the registry key itself, with the wide API and the
// registry's own error codes in the two boxes that show one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/datastore_config.h"
#include "tests/support/capture_sink.h"
#include "tests/support/settings_file.h"
#include "tests/windows/registry_values.h"

namespace palvo::testing {
namespace {

using Strings = std::vector<std::string>;

const std::map<std::string, std::string> kMySqlValues = {
    {"DBType", "MySQL"},
    {"MySQL_DB", "palvo"},
    {"MySQL_Driver", "SQLite3"},
    {"MySQL_PWD", "secret"},
    {"MySQL_Server", "db.local"},
    {"MySQL_UID", "sync"},
    {"ForeAftDll", "recvlink.dll"},
    {"ForeAftImportFile", "C:\\Palvo\\import.txt"},
    {"ForeAftExportFile", "C:\\Palvo\\export.txt"}};

TEST(RegistrySettings, EveryValueOfTheKeyReachesItsField) {
  RegistryValues registry(kMySqlValues);
  registry.Set("MySQL_Server", "caf\xC3\xA9-\xE6\x9D\xB1.local");  // é and a CJK character
  CaptureSink sink;
  DataStoreConfig config(kReceivingSettings);
  EXPECT_TRUE(config.Readable()) << config.Problem();
  EXPECT_EQ(sink.Boxes(), Strings{});
  EXPECT_EQ(config.DB, "palvo");
  EXPECT_EQ(config.Driver, "SQLite3");
  EXPECT_EQ(config.PWD, "secret");
  EXPECT_EQ(config.Server, "caf\xC3\xA9-\xE6\x9D\xB1.local");
  EXPECT_EQ(config.UID, "sync");
  EXPECT_EQ(config.ForeAftDll, "recvlink.dll");
  EXPECT_EQ(config.ForeAftImportFile, "C:\\Palvo\\import.txt");
  EXPECT_EQ(config.ForeAftExportFile, "C:\\Palvo\\export.txt");
}

TEST(RegistrySettings, NoKeyShowsTheRegistrysFileNotFoundCode) {
  RegistryValues registry(std::map<std::string, std::string>{});
  RegistryValues::DeleteKey();
  CaptureSink sink;
  DataStoreConfig config(kReceivingSettings);
  EXPECT_FALSE(config.Readable());
  EXPECT_EQ(
      sink.Boxes(),
      Strings{"Palvo: Could not open registry hive Software\\Tarnell, Inc.\\Palvo\\DataStore, "
              "error = 2"});
  EXPECT_EQ(config.ForeAftDll, "");
}

struct CodeCase {
  const char* name;
  std::string mssql_db;  // empty: not set at all
  std::string box;
};

class MssqlDbCodeTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(MssqlDbCodeTest, BoxCarriesTheCodeOfTheFailedRead) {
  RegistryValues registry(std::map<std::string, std::string>{{"DBType", "MSSQL"}});
  if (!GetParam().mssql_db.empty()) registry.Set("MSSQL_DB", GetParam().mssql_db);
  CaptureSink sink;
  DataStoreConfig config(kReceivingSettings);
  EXPECT_EQ(sink.Boxes(), Strings{GetParam().box});
  EXPECT_EQ(config.DB, "");
}

INSTANTIATE_TEST_SUITE_P(
    Codes, MssqlDbCodeTest,
    ::testing::Values(CodeCase{"Missing", "", "MSSQL_DB not in registry error = 2"},
                      // 234 is ERROR_MORE_DATA: 256 characters do not fit the buffer.
                      CodeCase{"TooLong", std::string(256, 'x'),
                               "MSSQL_DB not in registry error = 234"}),
    [](const ::testing::TestParamInfo<CodeCase>& each) { return each.param.name; });

TEST(RegistrySettings, LengthLimitsCountCharacters) {
  RegistryValues registry(kMySqlValues);
  registry.Set("MySQL_Server", std::string(255, 's'));
  {
    CaptureSink sink;
    DataStoreConfig config(kReceivingSettings);
    EXPECT_EQ(config.Server, std::string(255, 's'));
  }
  registry.Set("MySQL_Server", std::string(300, 's'));
  CaptureSink sink;
  DataStoreConfig config(kReceivingSettings);
  EXPECT_EQ(sink.Boxes(), Strings{"MySQL_Server not in registry"});
  EXPECT_EQ(config.Server, "");
  EXPECT_EQ(config.UID, "");
}

TEST(RegistrySettings, AssetReaderTakesAtMost127Characters) {
  RegistryValues registry({{"DBType", "Access"},
                           {"Path", std::string(127, 'p')},
                           {"ForeAftDll", "assetlink.dll"},
                           {"ForeAftImportFile", "in.txt"},
                           {"ForeAftExportFile", "out.txt"}});
  {
    CaptureSink sink;
    DataStoreConfig config(kAssetSettings);
    EXPECT_EQ(config.AccessPath, std::string(127, 'p'));
  }
  registry.Set("Path", std::string(128, 'p'));
  CaptureSink sink;
  DataStoreConfig config(kAssetSettings);
  EXPECT_EQ(sink.Boxes(), Strings{"Path not in registry"});
}

TEST(RegistrySettings, NumberValueReadsAsNotPresent) {
  RegistryValues registry(kMySqlValues);
  registry.SetNumber("DBType", 1);
  CaptureSink sink;
  DataStoreConfig config(kReceivingSettings);
  EXPECT_EQ(sink.Boxes(), Strings{});
  EXPECT_FALSE(config.Readable());
  EXPECT_EQ(config.DB, "");
}

TEST(RegistrySettings, PasswordInTheRegistryGivesNoPermissionWarning) {
  RegistryValues registry(kMySqlValues);
  CaptureSink sink;
  DataStoreConfig config(kReceivingSettings);
  for (const std::string& line : sink.lines) {
    EXPECT_EQ(line.find("readable by its owner"), std::string::npos) << line;
  }
}

TEST(RegistrySettings, SettingsFileNamedByPalvoRegistryWinsOverTheKey) {
  RegistryValues registry(kMySqlValues);
  std::map<std::string, std::string> values = kMySqlValues;
  values["MySQL_DB"] = "from_file";
  SettingsFile file(values);
  CaptureSink sink;
  DataStoreConfig config(kReceivingSettings);
  EXPECT_TRUE(config.Readable()) << config.Problem();
  EXPECT_EQ(config.DB, "from_file");
}

}  // namespace
}  // namespace palvo::testing
