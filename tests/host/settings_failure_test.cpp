#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <string>
#include <vector>

#include "tests/host/run_conduit.h"
#include "tests/support/settings_file.h"
#include "tests/support/temp_dir.h"

// Settings that cannot be read fail the receiving Fore, run by the conduit
// through dlopen, instead of passing for "nothing to import".
namespace palvo {
namespace {

using testing::Outcome;
using testing::SettingsFile;
using testing::TempDir;
using Values = std::map<std::string, std::string>;

Values Without(Values values, const std::string& name) {
  values.erase(name);
  return values;
}

Values With(Values values, const std::string& name, const std::string& value) {
  values[name] = value;
  return values;
}

struct FailureCase {
  const char* label;
  int layout;  // 0: as given, 1: no file, 2: no DataStore key
  Values values;
  const char* box;   // shown by every pass; empty: none
  const char* note;  // part of the note that explains it
};

class SettingsFailureTest : public ::testing::Test {
 protected:
  TempDir dir_;
  TempDir scratch_;
  std::string import_path_ = dir_.File("import.txt");
  Values good_ = {{"DBType", "MySQL"},
                  {"MySQL_DB", dir_.File("store.db")},
                  {"MySQL_Driver", "SQLite3"},
                  {"MySQL_PWD", "unused"},
                  {"MySQL_Server", "localhost"},
                  {"MySQL_UID", "palvo"},
                  {"ForeAftDll", "recvlink.so"},
                  {"ForeAftImportFile", import_path_},
                  {"ForeAftExportFile", dir_.File("export.txt")}};

  Outcome Fore(const std::string& settings_path) {
    return testing::RunConduit(CONDUIT_BINARY, {"fore", "--plugin", RECVLINK_PLUGIN},
                               {{"PALVO_REGISTRY", settings_path}}, dir_.path(), scratch_.path());
  }
};

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

TEST_F(SettingsFailureTest, EachUnreadableSettingFailsForeWithItsBoxes) {
  const std::string open_box =
      "Palvo: Could not open registry hive Software\\Tarnell, Inc.\\Palvo\\DataStore, error = 2";
  const FailureCase cases[] = {
      {"no file", 1, good_, open_box.c_str(), "no settings file at"},
      {"no DataStore key", 2, good_, open_box.c_str(), "has no section"},
      {"DBType missing", 0, Without(good_, "DBType"), "", "DBType is missing"},
      {"DBType in wrong case", 0, With(good_, "DBType", "mysql"),
       "DBType in registry contains incorrect value", "DBType is \"mysql\""},
      {"a group value missing", 0, Without(good_, "MySQL_Driver"), "MySQL_Driver not in registry",
       "MySQL_Driver is missing"},
      {"a group value empty", 0, With(good_, "MySQL_Server", ""), "MySQL_Server is empty",
       "MySQL_Server is empty"},
      {"ForeAftDll missing", 0, Without(good_, "ForeAftDll"),
       "ForeAftDll Support Disabled - no ForeAftDLL entry", "ForeAftDll is missing"},
      {"ForeAftImportFile missing", 0, Without(good_, "ForeAftImportFile"),
       "ForeAftImportFile not in registry", "ForeAftImportFile is missing"},
  };
  for (const FailureCase& c : cases) {
    SettingsFile settings(c.values);
    if (c.layout == 1) std::remove(settings.path().c_str());
    if (c.layout == 2) {
      testing::WriteFile(settings.path(),
                         "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_"
                         "MACHINE\\Software\\Other]\n\"DBType\"=\"MySQL\"\n");
    }
    Outcome outcome = Fore(settings.path());
    EXPECT_EQ(outcome.exit_status, 1) << c.label;
    EXPECT_EQ(outcome.out, "Fore: -2\n") << c.label;
    // Every pass reads the settings and shows their boxes, as before.
    if (*c.box != '\0') {
      EXPECT_EQ(Count(outcome.err, std::string(c.box) + "\n"), 5u) << c.label << outcome.err;
    }
    EXPECT_NE(outcome.err.find(c.note), std::string::npos) << c.label << outcome.err;
    EXPECT_NE(outcome.err.find("note: Fore fails with -2: the settings cannot be read ("),
              std::string::npos)
        << c.label << outcome.err;
  }
}

// An empty import file value in readable settings is nothing to import.
TEST_F(SettingsFailureTest, EmptyImportFileValueIsNothingToImport) {
  SettingsFile settings(With(good_, "ForeAftImportFile", ""));
  Outcome outcome = Fore(settings.path());
  EXPECT_EQ(outcome.exit_status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "Fore: 0\n");
  EXPECT_NE(outcome.err.find("note: ForeAftImportFile Registry entry is empty (settings file " +
                             settings.path() + ")"),
            std::string::npos)
      << outcome.err;
  EXPECT_EQ(outcome.err.find("Fore fails"), std::string::npos) << outcome.err;
}

// --quiet keeps the boxes, and the notes of a failed call: they say which
// settings file and value are behind the boxes.
TEST_F(SettingsFailureTest, QuietKeepsTheBoxesAndTheNotesOfTheFailedCall) {
  SettingsFile settings(With(good_, "DBType", "mysql"));
  Outcome outcome =
      testing::RunConduit(CONDUIT_BINARY, {"fore", "--quiet", "--plugin", RECVLINK_PLUGIN},
                          {{"PALVO_REGISTRY", settings.path()}}, dir_.path(), scratch_.path());
  EXPECT_EQ(outcome.exit_status, 1);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(Count(outcome.err, "DBType in registry contains incorrect value\n"), 5u) << outcome.err;
  EXPECT_NE(outcome.err.find("note: settings file " + settings.path()), std::string::npos)
      << outcome.err;
  EXPECT_NE(outcome.err.find("note: Fore fails with -2: the settings cannot be read ("),
            std::string::npos)
      << outcome.err;
}

// The password warning of the settings file comes once per call, not once
// per pass.
TEST_F(SettingsFailureTest, PermissionWarningOncePerCall) {
  SettingsFile settings(good_);
  ASSERT_EQ(chmod(settings.path().c_str(), 0644), 0);
  Outcome outcome =
      testing::RunConduit(CONDUIT_BINARY, {"sync", "--plugin", RECVLINK_PLUGIN},
                          {{"PALVO_REGISTRY", settings.path()}}, dir_.path(), scratch_.path());
  // One for Fore's five passes, one for Aft.
  EXPECT_EQ(Count(outcome.err, "Warning: settings file " + settings.path()), 2u) << outcome.err;
  EXPECT_EQ(outcome.err.find("unused"), std::string::npos);
}

}  // namespace
}  // namespace palvo
