/*
 * Runs the conduit binary against generated settings files and compares its exit status and its
 * ok, warn and FAILED lines with what each test expects. A fixture creates a store and temporary
 * folders, a test alters one setting, table or file, and a new settings file reaches the conduit
 * through PALVO_REGISTRY. The parameterized tests repeat this for the engines in kAllEngines. A
 * table of cases then runs check first and the real passes second on the same store, so that what
 * check reports can be held against what the run returns. That order matters, since check must
 * leave the store and the files as they were for the run that follows.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/text.h"
#include "tests/host/run_conduit.h"
#include "tests/support/engine.h"
#include "tests/support/settings_file.h"
#include "tests/support/temp_dir.h"

// conduit check on good settings and on each kind of fault, on both engines.
namespace palvo {
namespace {

using testing::Outcome;
using testing::SettingsFile;
using testing::TempDir;
using testing::TestStore;
using Values = std::map<std::string, std::string>;

// Splits at line feeds. A final line feed adds no empty element, so "a\nb\n" gives two lines and
// an empty text gives none; callers that use back() or an index depend on at least one line being
// there.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Keeps the order of the output. The two spaces belong to the prefix: the status words are padded
// to eight characters, "ok" with six spaces, "warn" with four and "FAILED" with two.
std::vector<std::string> FailedLines(const std::string& out) {
  std::vector<std::string> failed;
  for (const std::string& line : Lines(out)) {
    if (line.starts_with("FAILED  ")) failed.push_back(line);
  }
  return failed;
}

// GoogleTest builds a new fixture for each test and engine, so a store altered by one test is not
// seen by the next.
class CheckTest : public ::testing::TestWithParam<Engine> {
 protected:
  // Starts from the settings that reach the store and adds the plug-in and its two files. Neither
  // file is created here: the good case passes with just the folder in place.
  Values GoodSettings() {
    Values values = store_.Settings();
    // A bare file name, which the conduit looks for beside its own binary.
    values["ForeAftDll"] = "recvlink.so";
    values["ForeAftImportFile"] = dir_.File("import.txt");
    values["ForeAftExportFile"] = dir_.File("export.txt");
    return values;
  }

  // The settings file is a local object, so it stays in place until RunConduit has returned its
  // outcome. The values are written as given, which lets a test pass faulty ones.
  Outcome Check(const Values& values) {
    SettingsFile settings(values);
    return testing::RunConduit(CONDUIT_BINARY, {"check"}, {{"PALVO_REGISTRY", settings.path()}},
                               dir_.path(), scratch_.path());
  }

  // The engine under test comes from the test parameter; the tables and the login settings follow
  // from it.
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
  // The summary line is checked on its own and then removed, because the loop below demands the ok
  // prefix on each line that is left.
  lines.pop_back();
  for (const std::string& line : lines) EXPECT_TRUE(line.starts_with("ok      ")) << line;
  std::vector<std::string> expected = {
      "plug-in",      "settings permissions",    "settings",       "ODBC driver",   "login",
      "table config", "table hhmodcustomeritem", "schema version", "file encoding", "import folder",
      "export folder"};
  // The name of this check depends on the engine, so the engine's context supplies it instead of
  // the fixed list.
  expected.push_back(store_.context().StoreCheckName());
  for (const std::string& name : expected) {
    // The colon and space after the name make the match exact: "settings" is not satisfied by the
    // line for "settings permissions".
    EXPECT_NE(outcome.out.find("ok      " + name + ": "), std::string::npos) << name;
  }
  // A dry run: nothing is written.
  EXPECT_FALSE(testing::FileExists(dir_.File("export.txt")));
  // QueryValue gives the count as text, hence the comparison with "0". A row here would mean that
  // check had run a pass.
  EXPECT_EQ(store_.QueryValue("select count(*) from hhmoditem"), "0");
}

// One way to spoil an otherwise good setup. The label appears just in failure messages, so it may
// hold spaces.
struct Fault {
  const char* label;
  // Receives the store, the settings about to be written and the test's folder, and changes
  // whichever of them the fault needs. It runs before the settings file is written, so changes to
  // the map take effect.
  std::function<void(TestStore&, Values&, const TempDir&)> apply;
  std::string failed_start;  // the one FAILED line begins with this
};

TEST_P(CheckTest, EachFaultIsOneFailedLineThatSaysWhatToDo) {
  // Decides which login fault is applied and which line is expected for it; both choices must use
  // the same flag.
  const bool on_a_server = !store_.context().StoreIsAFile();
  // A vector and not a fixed array, because the collation case below is added just for engines
  // that have one.
  std::vector<Fault> faults = {
      {"a table missing",
       [](TestStore& store, Values&, const TempDir&) { store.Exec("DROP TABLE vendoritem"); },
       "FAILED  table vendoritem: cannot be read ("},
      {"a column order wrong",
       [](TestStore& store, Values&, const TempDir&) {
         // The table is replaced by one with the first two columns exchanged. Column 1 is then
         // PCUID where HandHeldID is bound, which is the first mismatch and the one the line must
         // name.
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
       [on_a_server](TestStore&, Values& values, const TempDir& dir) {
         // SQLite knows no passwords: a store that cannot be reached instead.
         if (on_a_server) {
           values["MySQL_PWD"] = "wrong-password";
         } else {
           // The missing part is the folder, not just the file, so the expected line names the
           // folder.
           values["MySQL_DB"] = dir.File("no folder/store.db");
         }
       },
       on_a_server ? "FAILED  login: database "
                   : "FAILED  SQLite store: " + dir_.File("no folder")},
      {"a character set not known",
       [](TestStore&, Values& values, const TempDir&) {
         values["ForeAftFileEncoding"] = "windows1252x";
       },
       "FAILED  file encoding: ForeAftFileEncoding \"windows1252x\" names no character set "
       "known here"},
      {"an unwritable export folder",
       [](TestStore&, Values& values, const TempDir& dir) {
         // The file's parent folder does not exist, and the line is expected to name that folder
         // without the file name.
         values["ForeAftExportFile"] = dir.File("no folder/export.txt");
       },
       "FAILED  export folder: " + dir_.File("no folder") + " is not writable ("},
  };
  // The context returns the statements that bring about the fault, or an empty list where the
  // engine has no such case.
  const std::vector<std::string> collation_fault = store_.context().LookupCollationFault();
  if (!collation_fault.empty()) {
    faults.push_back({"a collation the lookups cannot use",
                      [collation_fault](TestStore& store, Values&, const TempDir&) {
                        // The statements run in the order given. The lambda holds its own copy of
                        // the list.
                        for (const std::string& sql : collation_fault) store.Exec(sql);
                      },
                      store_.context().LookupCollationFaultLine()});
  }
  for (const Fault& fault : faults) {
    // A new store for each fault. With a shared one, the dropped vendoritem of the first case
    // would still be missing in the second, and the count of FAILED lines would be two instead of
    // one.
    TestStore store(GetParam());
    Values values = store.Settings();
    values["ForeAftDll"] = "recvlink.so";
    values["ForeAftImportFile"] = dir_.File("import.txt");
    values["ForeAftExportFile"] = dir_.File("export.txt");
    // Must come after the good values are set, or they would overwrite the fault, and before Check
    // writes them to the settings file.
    fault.apply(store, values, dir_);
    Outcome outcome = Check(values);
    EXPECT_EQ(outcome.exit_status, 1) << fault.label;
    std::vector<std::string> failed = FailedLines(outcome.out);
    // An assertion that ends the test, since failed[0] is read next and must exist. The size of
    // exactly one also shows that a fault does not cause further failures in the checks that
    // depend on it.
    ASSERT_EQ(failed.size(), 1u) << fault.label << "\n" << outcome.out;
    // The store's own spelling of a column (PostgreSQL's in lower case).
    EXPECT_TRUE(ToLower(failed[0]).starts_with(ToLower(fault.failed_start))) << fault.label << "\n"
                                                                             << failed[0];
    // The summary starts with the number of failed checks, so one fault gives "check: 1 of " and
    // then the rest of the line.
    EXPECT_TRUE(Lines(outcome.out).back().starts_with("check: 1 of ")) << outcome.out;
    // The password must not appear in the output. It is read from the map after the fault was
    // applied, so in the login case on a server the text searched for is "wrong-password".
    EXPECT_EQ(outcome.out.find(values["MySQL_PWD"]), std::string::npos) << fault.label;
  }
}

// Registers the tests above once for each engine; EngineParamName supplies the suffix that tells
// them apart in the test names.
INSTANTIATE_TEST_SUITE_P(Engines, CheckTest, ::testing::ValuesIn(testing::kAllEngines),
                         testing::EngineParamName);

// The asset plug-in's store is an SQLite file of its own.
class AssetCheckTest : public ::testing::Test {
 protected:
  // The member initializers have run before this body, so store_path_ already names a file in the
  // temporary folder. The connection is local and goes out of scope before a test starts the
  // conduit.
  AssetCheckTest() {
    OdbcDatabase db;
    db.Open("Driver={SQLite3};Database=" + store_path_);
    testing::ApplySchema(db, std::string(PALVO_SOURCE_DIR) + "/schema/asset.sqlite.sql");
  }

  // The arguments can be replaced so that a test can add options such as --plugin; the settings
  // still come from the values.
  Outcome Check(const Values& values, std::vector<std::string> args = {"check"}) {
    SettingsFile settings(values);
    return testing::RunConduit(CONDUIT_BINARY, args, {{"PALVO_REGISTRY", settings.path()}},
                               dir_.path(), scratch_.path());
  }

  TempDir dir_;
  TempDir scratch_;
  // Declared after dir_ and before values_ because initializers run in the order of declaration:
  // the path needs the folder, and the settings need the path.
  std::string store_path_ = dir_.File("asset.db");
  Values values_ = {{"DBType", "Access"},
                    {"Path", store_path_},
                    {"ForeAftDll", "assetlink.so"},
                    {"ForeAftImportFile", dir_.File("assets.txt")},
                    {"ForeAftExportFile", dir_.File("assets.out")}};
};

// The steps share one store and build on each other, so their order counts: the tables dropped
// along the way affect the checks that come after.
TEST_F(AssetCheckTest, GoodStorePassesAndFaultsFail) {
  Outcome outcome = Check(values_);
  EXPECT_EQ(outcome.exit_status, 0) << outcome.out;
  EXPECT_NE(outcome.out.find("ok      plug-in: assetlink (by assetlink.so)"), std::string::npos)
      << outcome.out;
  EXPECT_NE(outcome.out.find("ok      asset store: " + store_path_ + " opens"), std::string::npos);
  EXPECT_NE(outcome.out.find("ok      table master001: "), std::string::npos);

  // Without a plug-in name, DBType Access means the asset plug-in.
  Values unnamed = values_;
  unnamed["ForeAftDll"] = dir_.File("plugin.so");
  // The copy has a file name that says nothing about the plug-in, so the name assetlink in the
  // output can come only from DBType. The path is absolute, so it is not looked up beside the
  // binary.
  std::filesystem::copy_file(ASSETLINK_PLUGIN, unnamed["ForeAftDll"]);
  outcome = Check(unnamed);
  EXPECT_EQ(outcome.exit_status, 0) << outcome.out;
  EXPECT_NE(outcome.out.find("ok      plug-in: assetlink (by DBType Access), " +
                             unnamed["ForeAftDll"] + " loads"),
            std::string::npos)
      << outcome.out;

  Values missing = values_;
  // The folder exists and the file does not, so the fault lies in the store file alone.
  missing["Path"] = dir_.File("none.db");
  outcome = Check(missing);
  EXPECT_EQ(outcome.exit_status, 1);
  ASSERT_EQ(FailedLines(outcome.out).size(), 1u) << outcome.out;
  EXPECT_TRUE(FailedLines(outcome.out)[0].starts_with(
      "FAILED  asset store: " + dir_.File("none.db") + " cannot be opened"))
      << outcome.out;

  // A table the plug-in uses that is not there.
  {
    // The inner block ends the connection's scope before the conduit opens the same file.
    OdbcDatabase db;
    db.Open("Driver={SQLite3};Database=" + store_path_);
    db.ExecuteSql("DROP TABLE detail001");
  }
  outcome = Check(values_);
  EXPECT_EQ(outcome.exit_status, 1);
  ASSERT_EQ(FailedLines(outcome.out).size(), 1u) << outcome.out;
  EXPECT_TRUE(FailedLines(outcome.out)[0].starts_with("FAILED  table detail001: cannot be read ("))
      << outcome.out;

  // A store older than the build works: a warning that names the upgrade
  // script to run.
  {
    OdbcDatabase db;
    db.Open("Driver={SQLite3};Database=" + store_path_);
    // Applying the schema again brings back detail001, dropped in the step before. Without it the
    // check would fail on that table instead of giving a warning alone.
    testing::ApplySchema(db, std::string(PALVO_SOURCE_DIR) + "/schema/asset.sqlite.sql");
    // The table stays dropped for the rest of the test. The later steps therefore look for
    // particular lines and do not expect a summary without warnings.
    db.ExecuteSql("DROP TABLE palvo_schema");
  }
  outcome = Check(values_);
  // A warning leaves the exit status at 0; a FAILED line makes it 1.
  EXPECT_EQ(outcome.exit_status, 0) << outcome.out;
  EXPECT_NE(outcome.out.find("warn    schema version: the store's tables are version 1, this "
                             "build expects 2; runs work on them, but run "
                             "asset.upgrade-1-to-2.sqlite.sql"),
            std::string::npos)
      << outcome.out;
  EXPECT_TRUE(Lines(outcome.out).back().starts_with("check: nothing failed, 1 warning in "))
      << outcome.out;

  // Relative import and export paths are refused by the asset passes, as
  // by the receiving ones: a FAILED line each, with the status of the run.
  Values from_folder = values_;
  from_folder["ForeAftImportFile"] = "assets.txt";
  from_folder["ForeAftExportFile"] = "assets.out";
  outcome = Check(from_folder);
  // Two checks fail here, yet the status is 1: it tells that something failed, not how many.
  EXPECT_EQ(outcome.exit_status, 1) << outcome.out;
  EXPECT_NE(outcome.out.find("FAILED  import folder: ForeAftImportFile must be an absolute path, "
                             "not \"assets.txt\": the pass does nothing and returns -12"),
            std::string::npos)
      << outcome.out;
  EXPECT_NE(outcome.out.find("FAILED  export folder: ForeAftExportFile must be an absolute path, "
                             "not \"assets.out\": the pass does nothing and returns -14"),
            std::string::npos)
      << outcome.out;

  // A relative Path is refused by both passes.
  Values relative = values_;
  // Has the same file name as the real store but no folder, so the refusal concerns the form of
  // the path.
  relative["Path"] = "asset.db";
  outcome = Check(relative);
  EXPECT_EQ(outcome.exit_status, 1);
  EXPECT_NE(outcome.out.find("FAILED  asset store: Path must be an absolute path, not "
                             "\"asset.db\""),
            std::string::npos)
      << outcome.out;

  // The receiving plug-in named with --plugin cannot work on an Access store.
  Values receiving = values_;
  receiving["Access_Path"] = store_path_;
  // ForeAftDll still names assetlink.so in these settings; the option takes precedence over it.
  outcome = Check(receiving, {"check", "--plugin", RECVLINK_PLUGIN});
  EXPECT_EQ(outcome.exit_status, 1);
  ASSERT_EQ(FailedLines(outcome.out).size(), 1u) << outcome.out;
  EXPECT_EQ(FailedLines(outcome.out)[0],
            "FAILED  data store: the receiving plug-in needs DBType MySQL or MSSQL, the settings "
            "say Access")
      << outcome.out;
}

// Each setting paired with what check says of it and what the run it
// speaks of returns: check fails exactly the settings on which a run fails
// before its first record, warns where the run works, and changes nothing.
struct RunCase {
  const char* name;
  // True where the case alters the store's file or its path. RunParams leaves such cases out for
  // engines whose store is on a server.
  bool file_store_only;
  std::function<void(TestStore&, Values&, const TempDir&)> apply;
  // The line of check that names the setting (its start); {dir} is the
  // test's folder, {build} the conduit's, {engine} the schema files' engine.
  std::string check_line;
  // 0 when the checks pass or give a warning, 1 when one fails.
  int check_exit;
  std::vector<std::string> run;  // the conduit command that runs the passes
  // 0 when the passes succeed, 1 when a pass returns a failing status, and 2 when the conduit
  // cannot load the plug-in and so calls no pass.
  int run_exit;
  std::string run_out;
  // Where a store on a server differs: a status that fails, so the conduit
  // exits 1; empty: the same as on SQLite.
  std::string run_out_server;
  std::string run_err;  // a part of the run's report; empty: none
};

// Two vendor lines in valid UTF-8, where the accented letter takes the two bytes C3 A9. The cases
// that do not replace the file thus get no warning about its encoding.
const char kImportLines[] = "VND|V001|North Supply\r\nVND|V002|Caf\xC3\xA9\r\n";

// The values stand in the order of the struct's fields: name, file_store_only, apply, check_line,
// check_exit, run, run_exit, run_out, run_out_server, run_err. RunParams keeps pointers to the
// entries, so the array must outlive the tests.
const RunCase kRunCases[] = {
    {"GoodSettings",
     false,
     [](TestStore&, Values&, const TempDir&) {},
     "check: all ",
     0,
     {"sync"},
     0,
     "Fore: 0\nAft: 0\n",
     "",
     ""},
    {"StoreWithoutSchemaVersion",
     false,
     [](TestStore& store, Values&, const TempDir&) { store.Exec("DROP TABLE palvo_schema"); },
     "warn    schema version: the store's tables are version 1, this build expects 2; runs "
     "work on them, but run receiving.upgrade-1-to-2.{engine}.sql from the schema folder",
     0,
     {"sync"},
     0,
     "Fore: 0\nAft: 0\n",
     "",
     ""},
    {"WindowsLibraryName",
     false,
     [](TestStore&, Values& values, const TempDir&) { values["ForeAftDll"] = "recvlink.dll"; },
     "FAILED  plug-in: cannot load plug-in {build}/recvlink.dll: ",
     1,
     {"fore"},
     2,
     "",
     "",
     "cannot load plug-in {build}/recvlink.dll: "},
    {"MistypedLibraryName",
     false,
     [](TestStore&, Values& values, const TempDir&) { values["ForeAftDll"] = "recvlnk.so"; },
     "FAILED  plug-in: cannot load plug-in {build}/recvlnk.so: ",
     1,
     {"sync"},
     2,
     "",
     "",
     "cannot load plug-in {build}/recvlnk.so: "},
    {"RelativeImportFile",
     false,
     [](TestStore&, Values& values, const TempDir&) { values["ForeAftImportFile"] = "import.txt"; },
     "FAILED  import folder: ForeAftImportFile must be an absolute path, not \"import.txt\": the "
     "pass does nothing and returns -12",
     1,
     {"fore"},
     1,
     "Fore: -12\n",
     "",
     "ForeAftImportFile must be an absolute path"},
    {"RelativeExportFile",
     false,
     [](TestStore&, Values& values, const TempDir&) { values["ForeAftExportFile"] = "export.txt"; },
     "FAILED  export folder: ForeAftExportFile must be an absolute path, not \"export.txt\": the "
     "pass does nothing and returns -14",
     1,
     {"aft"},
     1,
     "Aft: -14\n",
     "",
     "ForeAftExportFile must be an absolute path"},
    {"ImportFileNotInUtf8",
     false,
     [](TestStore&, Values&, const TempDir& dir) {
       testing::WriteFile(dir.File("import.txt"), "VND|V001|North Supply\r\nVND|V002|Caf\xE9\r\n");
     },
     "warn    import file: {dir}/import.txt: line 2 is not valid UTF-8",
     0,
     {"fore"},
     0,
     "Fore: 0\n",
     "Fore: -8\n",
     ""},
    {"ImportFileByteNotInItsCodePage",
     false,
     [](TestStore&, Values& values, const TempDir& dir) {
       values["ForeAftFileEncoding"] = "windows-1252";
       testing::WriteFile(dir.File("import.txt"),
                          "VND|V001|North Supply\r\nVND|V002|Caf\xE9\r\nVND|V003|\x81\r\n");
     },
     "warn    import file: {dir}/import.txt: line 3, byte 10 (0x81) is not valid windows-1252",
     0,
     {"fore"},
     0,
     "Fore: 0\n",
     "",
     "line 3"},
    {"MistypedStore",
     true,
     [](TestStore&, Values& values, const TempDir& dir) {
       // The spelling is deliberate and must stay the same here, in the expected lines and in the
       // test's checks that no such file was created.
       values["MySQL_DB"] = dir.File("recieving.db");
     },
     "FAILED  SQLite store: {dir}/recieving.db does not exist: Fore and Aft return -2",
     1,
     {"sync"},
     1,
     "Fore: -2\nAft: -2\n",
     "",
     "note: the SQLite store {dir}/recieving.db (MySQL_DB) does not exist"},
    {"RelativeStore",
     true,
     [](TestStore&, Values& values, const TempDir&) { values["MySQL_DB"] = "store.db"; },
     "FAILED  SQLite store: MySQL_DB must be an absolute path, not \"store.db\"",
     1,
     {"sync"},
     1,
     "Fore: -2\nAft: -2\n",
     "",
     "MySQL_DB must be an absolute path"},
    {"StoreTheUserCannotWrite",
     true,
     [](TestStore&, Values& values, const TempDir&) {
       // Root writes whatever the mode says; an immutable file it cannot.
       const std::string& path = values["MySQL_DB"];
       if (geteuid() == 0) {
         // ASSERT_EQ needs a function that returns void, as this lambda does. The flag set here is
         // taken off again in the fixture's destructor.
         ASSERT_EQ(std::system(("chattr +i " + testing::ShellQuote(path)).c_str()), 0);
       } else {
         // Mode 0444 leaves the file readable, so the store still opens and the pass fails at its
         // first write with -8, not at the open with -2.
         ASSERT_EQ(chmod(path.c_str(), 0444), 0);
       }
     },
     "FAILED  SQLite store: {store} cannot be written by this user (",
     1,
     {"fore"},
     1,
     "Fore: -8\n",
     "",
     "attempt to write a readonly database"},
};

// One engine joined with one case. The pointer refers into kRunCases and owns nothing.
struct RunParam {
  Engine engine;
  const RunCase* run_case;
};

// Pairs the engines with the cases that apply to them. Of the eleven cases three need a store that
// is a file, so an engine with a file store gets eleven and one on a server gets eight.
std::vector<RunParam> RunParams() {
  std::vector<RunParam> params;
  for (Engine engine : testing::kAllEngines) {
    for (const RunCase& c : kRunCases) {
      if (!c.file_store_only || testing::Context(engine).StoreIsAFile())
        params.push_back({engine, &c});
    }
  }
  return params;
}

// Replaces each occurrence of each name; a text without names comes back unchanged. With {dir}
// standing for /tmp/a, "{dir}/import.txt" becomes "/tmp/a/import.txt". The search goes on behind
// the inserted value, so a value that contains its own name does not make the loop endless.
std::string Replaced(std::string text, const std::map<std::string, std::string>& values) {
  for (const auto& [name, value] : values) {
    for (std::size_t at = text.find(name); at != std::string::npos;
         at = text.find(name, at + value.size())) {
      text.replace(at, name.size(), value);
    }
  }
  return text;
}

class CheckAgainstRunTest : public ::testing::TestWithParam<RunParam> {
 protected:
  // The body of a destructor runs before the members are destroyed, so the immutable flag is gone
  // when the store and the folders are cleaned up. Errors are discarded because store_path_ need
  // not be a file that carries the flag.
  ~CheckAgainstRunTest() override {
    if (geteuid() == 0) {
      std::system(("chattr -i " + testing::ShellQuote(store_path_) + " 2>/dev/null").c_str());
    }
  }

  Outcome Run(const Values& values, const std::vector<std::string>& args) {
    SettingsFile settings(values);
    return testing::RunConduit(CONDUIT_BINARY, args, {{"PALVO_REGISTRY", settings.path()}},
                               dir_.path(), scratch_.path());
  }

  TestStore store_{GetParam().engine};
  TempDir dir_;
  TempDir scratch_;
  std::string store_path_;
};

TEST_P(CheckAgainstRunTest, CheckSaysWhatTheRunDoes) {
  const RunCase& c = *GetParam().run_case;
  const bool on_a_server = !store_.context().StoreIsAFile();
  Values values = store_.Settings();
  // Taken before the case is applied, since a case may point MySQL_DB elsewhere. The {store}
  // marker and the destructor both need the path of the real store.
  store_path_ = values["MySQL_DB"];
  values["ForeAftDll"] = "recvlink.so";
  values["ForeAftImportFile"] = dir_.File("import.txt");
  values["ForeAftExportFile"] = dir_.File("export.txt");
  // Written before apply so that a case can put its own import file in its place.
  testing::WriteFile(dir_.File("import.txt"), kImportLines);
  c.apply(store_, values, dir_);
  const std::map<std::string, std::string> places = {
      {"{dir}", dir_.path()},
      {"{build}", std::filesystem::path(CONDUIT_BINARY).parent_path().string()},
      {"{engine}", SchemaFilePart(GetParam().engine)},
      {"{store}", store_path_}};
  // Read after apply, so the later comparison is with the file that the case left, not with
  // kImportLines.
  const std::string import_before = testing::ReadFile(dir_.File("import.txt"));

  Outcome check = Run(values, {"check"});
  EXPECT_EQ(check.exit_status, c.check_exit) << check.out;
  const std::string expected_line = Replaced(c.check_line, places);
  std::vector<std::string> named;
  for (const std::string& line : Lines(check.out)) {
    if (line.starts_with(expected_line)) named.push_back(line);
  }
  // Exactly one line must match. In the good case that line is the summary itself, as its
  // check_line is "check: all ".
  EXPECT_EQ(named.size(), 1u) << expected_line << "\n" << check.out;
  // That line is the only one that is not ok.
  for (const std::string& line : Lines(check.out)) {
    if (line.starts_with("warn    ") || line.starts_with("FAILED  ")) {
      EXPECT_TRUE(line.starts_with(expected_line)) << line;
    }
  }
  const std::string last = Lines(check.out).empty() ? "" : Lines(check.out).back();
  // The expected summary follows from the case: exit status 1 means one failed check, exit status
  // 0 with a check_line that begins with "warn" means one warning, and otherwise all checks
  // passed.
  EXPECT_TRUE(last.starts_with(c.check_exit == 0 ? (c.check_line.starts_with("warn")
                                                        ? "check: nothing failed, 1 warning in "
                                                        : "check: all ")
                                                 : "check: 1 of "))
      << last;
  // A dry run: the import file is as it was, no export file, no store made.
  EXPECT_EQ(testing::ReadFile(dir_.File("import.txt")), import_before);
  EXPECT_FALSE(testing::FileExists(dir_.File("export.txt")));
  EXPECT_FALSE(testing::FileExists(dir_.File("recieving.db")));
  // The relative store name would resolve in the folder the conduit is run from, which is dir_, so
  // a store made by mistake would appear here.
  EXPECT_FALSE(testing::FileExists(dir_.File("store.db")));

  Outcome run = Run(values, c.run);
  // For ImportFileNotInUtf8 on a server this is true: the run must print "Fore: -8" and exit with
  // 1, where SQLite takes the bytes, prints "Fore: 0" and exits with 0.
  const bool differs = on_a_server && !c.run_out_server.empty();
  EXPECT_EQ(run.exit_status, differs ? 1 : c.run_exit) << run.out << run.err;
  // Standard output must match as a whole, while only a part of the report on standard error is
  // looked for below.
  EXPECT_EQ(run.out, differs ? c.run_out_server : c.run_out) << run.err;
  if (!c.run_err.empty()) {
    EXPECT_NE(run.err.find(Replaced(c.run_err, places)), std::string::npos) << run.err;
  }
  // No pass makes a store where it finds none.
  EXPECT_FALSE(testing::FileExists(dir_.File("recieving.db")));
  EXPECT_FALSE(testing::FileExists(dir_.File("store.db")));
}

// GoogleTest accepts just letters, digits and underscores in these names and wants them unique.
// The case names are therefore written without spaces, and the engine comes first.
std::string RunParamName(const ::testing::TestParamInfo<RunParam>& param) {
  return std::string(EngineName(param.param.engine)) + "_" + param.param.run_case->name;
}

INSTANTIATE_TEST_SUITE_P(Settings, CheckAgainstRunTest, ::testing::ValuesIn(RunParams()),
                         RunParamName);

// A Galera node outside its cluster's primary component takes the login and
// refuses every statement (scripts/galera-test-node keeps one): one FAILED
// line that names the node's state instead of advice to create every table,
// and every pass is refused at its open (-2) with a note that names the node
// and its state, before a file is touched: no export file is made, and the
// import file stays.
TEST(CheckGaleraNodeTest, NodeThatIsNotReadyIsOneFailedLine) {
  const char* port = std::getenv("PALVO_TEST_GALERA_PORT");
  const char* database = std::getenv("PALVO_TEST_GALERA_DB");
  // Without the node's settings the test fails and is not skipped; the message tells how to start
  // the node.
  ASSERT_TRUE(port != nullptr && database != nullptr)
      << "source scripts/mariadb-test-env.sh and run scripts/galera-test-node start";
  TempDir dir;
  TempDir scratch;
  const std::string server = std::string(std::getenv("PALVO_TEST_MYSQL_SERVER")) + ":" + port;
  const Values values = {{"DBType", "MySQL"},
                         {"MySQL_Driver", std::getenv("PALVO_TEST_MYSQL_DRIVER")},
                         {"MySQL_Server", server},
                         {"MySQL_DB", database},
                         {"MySQL_UID", std::getenv("PALVO_TEST_MYSQL_UID")},
                         {"MySQL_PWD", std::getenv("PALVO_TEST_MYSQL_PWD")},
                         {"ForeAftDll", "recvlink.so"},
                         {"ForeAftImportFile", dir.File("import.txt")},
                         {"ForeAftExportFile", dir.File("export.txt")}};
  // Gives Fore a record to read, so the file's survival shows that the refusal came before the
  // import.
  testing::WriteFile(dir.File("import.txt"), "VND|V001|North Supply\r\n");
  SettingsFile settings(values);
  Outcome check = testing::RunConduit(
      CONDUIT_BINARY, {"check"}, {{"PALVO_REGISTRY", settings.path()}}, dir.path(), scratch.path());
  EXPECT_EQ(check.exit_status, 1) << check.out;
  std::vector<std::string> failed = FailedLines(check.out);
  ASSERT_EQ(failed.size(), 1u) << check.out;
  EXPECT_TRUE(failed[0].starts_with("FAILED  server: " + server + " is not ready (\""))
      << failed[0];
  EXPECT_NE(failed[0].find("WSREP has not yet prepared node for application use"),
            std::string::npos)
      << failed[0];
  EXPECT_NE(failed[0].find("wsrep_cluster_status is non-Primary"), std::string::npos) << failed[0];
  // No line may mention a table, because the checks of the tables have no meaning on a node that
  // refuses statements.
  EXPECT_EQ(check.out.find("table "), std::string::npos) << check.out;

  Outcome run = testing::RunConduit(CONDUIT_BINARY, {"sync"}, {{"PALVO_REGISTRY", settings.path()}},
                                    dir.path(), scratch.path());
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.out, "Fore: -2\nAft: -2\n") << run.err;
  const std::string note = "note: the server " + server + " is a cluster node that is not ready (";
  // Counts the notes in the report. Fore and Aft each open the store and are each refused, so sync
  // must leave two.
  std::size_t notes = 0;
  for (std::size_t at = run.err.find(note); at != std::string::npos;
       at = run.err.find(note, at + 1)) {
    ++notes;
  }
  EXPECT_EQ(notes, 2u) << run.err;
  EXPECT_NE(run.err.find("wsrep_ready is OFF"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir.File("export.txt")));
  EXPECT_TRUE(std::filesystem::exists(dir.File("import.txt")));
}

// Covers settings that cannot be used at all: first a file that does not exist, then a value that
// the plug-in rejects. Both end with status 1, as a failed check does.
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

  // DBType is compared with regard to case, so "mysql" is refused where "MySQL" is accepted. The
  // line must give the plug-in's own message as well as the file and the value found in it.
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
