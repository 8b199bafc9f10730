#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/host/run_conduit.h"
#include "tests/support/engine.h"
#include "tests/support/settings_file.h"
#include "tests/support/temp_dir.h"

// conduit check on good settings and on each kind of fault, on both engines.
namespace palvo {
namespace {

using testing::Engine;
using testing::Outcome;
using testing::SettingsFile;
using testing::TempDir;
using testing::TestStore;
using Values = std::map<std::string, std::string>;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> FailedLines(const std::string& out) {
  std::vector<std::string> failed;
  for (const std::string& line : Lines(out)) {
    if (line.starts_with("FAILED  ")) failed.push_back(line);
  }
  return failed;
}

class CheckTest : public ::testing::TestWithParam<Engine> {
 protected:
  Values GoodSettings() {
    Values values = store_.Settings();
    values["ForeAftDll"] = "recvlink.so";
    values["ForeAftImportFile"] = dir_.File("import.txt");
    values["ForeAftExportFile"] = dir_.File("export.txt");
    return values;
  }

  Outcome Check(const Values& values) {
    SettingsFile settings(values);
    return testing::RunConduit(CONDUIT_BINARY, {"check"}, {{"PALVO_REGISTRY", settings.path()}},
                               dir_.path(), scratch_.path());
  }

  TestStore store_{GetParam()};
  TempDir dir_;
  TempDir scratch_;
};

TEST_P(CheckTest, GoodSettingsPassEveryCheck) {
  Outcome outcome = Check(GoodSettings());
  EXPECT_EQ(outcome.exit_status, 0) << outcome.out;
  EXPECT_EQ(outcome.err, "");
  std::vector<std::string> lines = Lines(outcome.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines.back().starts_with("check: all ")) << lines.back();
  lines.pop_back();
  for (const std::string& line : lines) EXPECT_TRUE(line.starts_with("ok      ")) << line;
  std::vector<std::string> expected = {
      "plug-in",      "settings permissions",    "settings",       "ODBC driver",   "login",
      "table config", "table hhmodcustomeritem", "schema version", "file encoding", "import folder",
      "export folder"};
  if (GetParam() == Engine::kMariaDB) expected.push_back("collation");
  for (const std::string& name : expected) {
    EXPECT_NE(outcome.out.find("ok      " + name + ": "), std::string::npos) << name;
  }
  // A dry run: nothing is written.
  EXPECT_FALSE(testing::FileExists(dir_.File("export.txt")));
  EXPECT_EQ(store_.QueryValue("select count(*) from hhmoditem"), "0");
}

struct Fault {
  const char* label;
  std::function<void(TestStore&, Values&, const TempDir&)> apply;
  std::string failed_start;  // the one FAILED line begins with this
};

TEST_P(CheckTest, EachFaultIsOneFailedLineThatSaysWhatToDo) {
  const bool mariadb = GetParam() == Engine::kMariaDB;
  std::vector<Fault> faults = {
      {"a table missing",
       [](TestStore& store, Values&, const TempDir&) { store.Exec("DROP TABLE vendoritem"); },
       "FAILED  table vendoritem: cannot be read ("},
      {"a column order wrong",
       [](TestStore& store, Values&, const TempDir&) {
         store.Exec("DROP TABLE hhmoditem");
         store.Exec(
             "CREATE TABLE hhmoditem (PCUID INTEGER, HandHeldID INTEGER, HHUID INTEGER, "
             "ModiAttrib INTEGER, DelAttrib INTEGER, ArcAttrib INTEGER)");
       },
       "FAILED  table hhmoditem: column 1 is PCUID where the plug-in binds HandHeldID"},
      {"a driver not installed",
       [](TestStore&, Values& values, const TempDir&) {
         values["MySQL_Driver"] = "No Such Driver";
       },
       "FAILED  ODBC driver: \"No Such Driver\" is not installed; installed drivers: "},
      {"a login that fails",
       [mariadb](TestStore&, Values& values, const TempDir& dir) {
         // SQLite knows no passwords: a store that cannot be opened instead.
         if (mariadb) {
           values["MySQL_PWD"] = "wrong-password";
         } else {
           values["MySQL_DB"] = dir.File("no folder/store.db");
         }
       },
       "FAILED  login: database "},
      {"a store made before the tables recorded their version",
       [](TestStore& store, Values&, const TempDir&) { store.Exec("DROP TABLE palvo_schema"); },
       std::string("FAILED  schema version: the store's tables are version 1, this build expects "
                   "2; run receiving.upgrade-1-to-2.") +
           (mariadb ? "mariadb" : "sqlite") + ".sql from the schema folder"},
      {"a character set not known",
       [](TestStore&, Values& values, const TempDir&) {
         values["ForeAftFileEncoding"] = "windows1252x";
       },
       "FAILED  file encoding: ForeAftFileEncoding \"windows1252x\" names no character set "
       "known here"},
      {"an unwritable export folder",
       [](TestStore&, Values& values, const TempDir& dir) {
         values["ForeAftExportFile"] = dir.File("no folder/export.txt");
       },
       "FAILED  export folder: " + dir_.File("no folder") + " is not writable ("},
  };
  if (mariadb) {
    faults.push_back({"a collation the lookups cannot use",
                      [](TestStore& store, Values&, const TempDir&) {
                        store.Exec(
                            "ALTER TABLE vendor MODIFY ID VARCHAR(255) COLLATE "
                            "utf8mb4_general_ci");
                      },
                      "FAILED  collation: vendor.ID is utf8mb4_general_ci; the lookups need "
                      "utf8mb4_nopad_bin"});
  }
  for (const Fault& fault : faults) {
    TestStore store(GetParam());
    Values values = store.Settings();
    values["ForeAftDll"] = "recvlink.so";
    values["ForeAftImportFile"] = dir_.File("import.txt");
    values["ForeAftExportFile"] = dir_.File("export.txt");
    fault.apply(store, values, dir_);
    Outcome outcome = Check(values);
    EXPECT_EQ(outcome.exit_status, 1) << fault.label;
    std::vector<std::string> failed = FailedLines(outcome.out);
    ASSERT_EQ(failed.size(), 1u) << fault.label << "\n" << outcome.out;
    EXPECT_TRUE(failed[0].starts_with(fault.failed_start)) << fault.label << "\n" << failed[0];
    EXPECT_TRUE(Lines(outcome.out).back().starts_with("check: 1 of ")) << outcome.out;
    EXPECT_EQ(outcome.out.find(values["MySQL_PWD"]), std::string::npos) << fault.label;
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, CheckTest, ::testing::ValuesIn(testing::kAllEngines),
                         testing::EngineParamName);

// The asset plug-in's store is an SQLite file of its own.
class AssetCheckTest : public ::testing::Test {
 protected:
  AssetCheckTest() {
    OdbcDatabase db;
    db.Open("Driver={SQLite3};Database=" + store_path_);
    testing::ApplySchema(db, std::string(PALVO_SOURCE_DIR) + "/schema/asset.sqlite.sql");
  }

  Outcome Check(const Values& values, std::vector<std::string> args = {"check"}) {
    SettingsFile settings(values);
    return testing::RunConduit(CONDUIT_BINARY, args, {{"PALVO_REGISTRY", settings.path()}},
                               dir_.path(), scratch_.path());
  }

  TempDir dir_;
  TempDir scratch_;
  std::string store_path_ = dir_.File("asset.db");
  Values values_ = {{"DBType", "Access"},
                    {"Path", store_path_},
                    {"ForeAftDll", "assetlink.so"},
                    {"ForeAftImportFile", dir_.File("assets.txt")},
                    {"ForeAftExportFile", dir_.File("assets.out")}};
};

TEST_F(AssetCheckTest, GoodStorePassesAndFaultsFail) {
  Outcome outcome = Check(values_);
  EXPECT_EQ(outcome.exit_status, 0) << outcome.out;
  EXPECT_NE(outcome.out.find("ok      plug-in: assetlink (by assetlink.so)"), std::string::npos)
      << outcome.out;
  EXPECT_NE(outcome.out.find("ok      asset store: " + store_path_ + " opens"), std::string::npos);
  EXPECT_NE(outcome.out.find("ok      table master001: "), std::string::npos);

  // Without a plug-in name, DBType Access means the asset plug-in.
  Values unnamed = values_;
  unnamed["ForeAftDll"] = "plugin.so";
  EXPECT_NE(Check(unnamed).out.find("ok      plug-in: assetlink (by DBType Access)"),
            std::string::npos);

  Values missing = values_;
  missing["Path"] = dir_.File("none.db");
  outcome = Check(missing);
  EXPECT_EQ(outcome.exit_status, 1);
  ASSERT_EQ(FailedLines(outcome.out).size(), 1u) << outcome.out;
  EXPECT_TRUE(FailedLines(outcome.out)[0].starts_with(
      "FAILED  asset store: " + dir_.File("none.db") + " cannot be opened"))
      << outcome.out;

  // A table the plug-in uses that is not there.
  {
    OdbcDatabase db;
    db.Open("Driver={SQLite3};Database=" + store_path_);
    db.ExecuteSql("DROP TABLE detail001");
  }
  outcome = Check(values_);
  EXPECT_EQ(outcome.exit_status, 1);
  ASSERT_EQ(FailedLines(outcome.out).size(), 1u) << outcome.out;
  EXPECT_TRUE(FailedLines(outcome.out)[0].starts_with("FAILED  table detail001: cannot be read ("))
      << outcome.out;

  // A store older than the build names the upgrade script to run.
  {
    OdbcDatabase db;
    db.Open("Driver={SQLite3};Database=" + store_path_);
    db.ExecuteSql("DELETE FROM palvo_schema");
  }
  outcome = Check(values_);
  EXPECT_NE(outcome.out.find("FAILED  schema version: the store's tables are version 1, this "
                             "build expects 2; run asset.upgrade-1-to-2.sqlite.sql"),
            std::string::npos)
      << outcome.out;

  // The receiving plug-in named with --plugin cannot work on an Access store.
  Values receiving = values_;
  receiving["Access_Path"] = store_path_;
  outcome = Check(receiving, {"check", "--plugin", "recvlink.so"});
  EXPECT_EQ(outcome.exit_status, 1);
  EXPECT_NE(outcome.out.find("FAILED  data store: the receiving plug-in needs DBType MySQL or "
                             "MSSQL, the settings say Access"),
            std::string::npos)
      << outcome.out;
}

TEST(CheckSettingsTest, UnreadableSettingsFailTheCheck) {
  TempDir dir;
  TempDir scratch;
  Outcome outcome =
      testing::RunConduit(CONDUIT_BINARY, {"check"}, {{"PALVO_REGISTRY", dir.File("none.reg")}},
                          dir.path(), scratch.path());
  EXPECT_EQ(outcome.exit_status, 1);
  EXPECT_TRUE(
      outcome.out.starts_with("FAILED  settings: no settings file at " + dir.File("none.reg")))
      << outcome.out;

  SettingsFile settings({{"DBType", "mysql"}, {"ForeAftDll", "recvlink.so"}});
  outcome = testing::RunConduit(CONDUIT_BINARY, {"check"}, {{"PALVO_REGISTRY", settings.path()}},
                                dir.path(), scratch.path());
  EXPECT_EQ(outcome.exit_status, 1);
  EXPECT_NE(outcome.out.find("FAILED  settings: the plug-in shows \"DBType in registry contains "
                             "incorrect value\"; settings file " +
                             settings.path() + ": DBType is \"mysql\""),
            std::string::npos)
      << outcome.out;
}

}  // namespace
}  // namespace palvo
