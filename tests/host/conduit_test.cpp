/*
 * Runs the conduit binary with small test plug-ins and checks its command line, its output, its
 * exit status and the way it finds the plug-in. The environment tells a test plug-in which
 * statuses to return and where to record its calls, so a test can compare what the conduit printed
 * with what was really called. Three exit statuses run through the cases: 0 for success, 1 when a
 * pass returned a failing status, and 2 when the conduit could not run a pass. The later tests
 * cover help, version, quiet mode and the report file.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/host/run_conduit.h"
#include "tests/support/settings_file.h"
#include "tests/support/temp_dir.h"

namespace palvo {
namespace {

using testing::Outcome;
using testing::ReadFile;
using testing::SettingsFile;
using testing::TempDir;
using Values = std::map<std::string, std::string>;

// Runs the host from `folder` with the given arguments and environment,
// never with the caller's PALVO_REPORT.
class ConduitTest : public ::testing::Test {
 protected:
  // The environment is taken by value because the path of the call record is added to it. The
  // binary can be replaced so that a test can run a copy from another folder.
  Outcome Run(const std::vector<std::string>& args, std::map<std::string, std::string> env,
              const std::string& binary = CONDUIT_BINARY) {
    env["CONDUIT_TEST_CALLS"] = calls_;
    return testing::RunConduit(binary, args, env, work_.path(), scratch_.path());
  }

  // The entry points the plug-in was called at, in order.
  std::string Calls() { return ReadFile(calls_); }

  TempDir work_;
  TempDir scratch_;
  // Kept in the scratch folder, away from the working folder in which tests place libraries. It is
  // declared after scratch_, whose path its initializer needs.
  std::string calls_ = scratch_.File("calls");
};

// One command line with the statuses the test plug-in shall return, and what must come out of it:
// exit status, standard output and the recorded calls.
struct RunCase {
  const char* label;
  std::vector<std::string> args;
  std::map<std::string, std::string> env;
  int exit_status;
  const char* out;
  const char* calls;
};

TEST_F(ConduitTest, PrintsEachStatusAndExitsByThem) {
  // An unset variable gives status 0. In "aft succeeds" a failing status is set for Fore, which
  // must have no effect as Fore is not called. The last case uses both ends of the 16-bit range,
  // where a wrong width or sign would change the printed number.
  const RunCase cases[] = {
      {"fore succeeds", {"fore"}, {}, 0, "Fore: 0\n", "Fore\n"},
      {"fore fails", {"fore"}, {{"CONDUIT_TEST_FORE", "-12"}}, 1, "Fore: -12\n", "Fore\n"},
      {"aft succeeds", {"aft"}, {{"CONDUIT_TEST_FORE", "-3"}}, 0, "Aft: 0\n", "Aft\n"},
      {"aft fails", {"aft"}, {{"CONDUIT_TEST_AFT", "-14"}}, 1, "Aft: -14\n", "Aft\n"},
      {"sync succeeds", {"sync"}, {}, 0, "Fore: 0\nAft: 0\n", "Fore\nAft\n"},
      {"sync still calls Aft after a failed Fore",
       {"sync"},
       {{"CONDUIT_TEST_FORE", "-2"}},
       1,
       "Fore: -2\nAft: 0\n",
       "Fore\nAft\n"},
      {"sync with failed Aft",
       {"sync"},
       {{"CONDUIT_TEST_AFT", "-15"}},
       1,
       "Fore: 0\nAft: -15\n",
       "Fore\nAft\n"},
      {"status is 16-bit signed",
       {"sync"},
       {{"CONDUIT_TEST_FORE", "-32768"}, {"CONDUIT_TEST_AFT", "32767"}},
       1,
       "Fore: -32768\nAft: 32767\n",
       "Fore\nAft\n"},
  };
  for (const RunCase& c : cases) {
    std::filesystem::remove(calls_);
    // Runs each case in both forms of the option, "--plugin PATH" before the command and
    // "--plugin=PATH" after it: eight cases, sixteen runs.
    for (const bool option_first : {true, false}) {
      // Removes the record of the run before, so that the calls compared below come from this run
      // alone.
      std::filesystem::remove(calls_);
      std::vector<std::string> args = c.args;
      if (option_first) {
        args.insert(args.begin(), {"--plugin", TEST_PLUGIN});
      } else {
        args.push_back(std::string("--plugin=") + TEST_PLUGIN);
      }
      Outcome outcome = Run(args, c.env);
      EXPECT_EQ(outcome.exit_status, c.exit_status) << c.label;
      EXPECT_EQ(outcome.out, c.out) << c.label;
      EXPECT_EQ(outcome.err, "") << c.label;
      EXPECT_EQ(Calls(), c.calls) << c.label;
    }
  }
}

// A command line that the conduit must refuse before it calls the plug-in.
struct ErrorCase {
  const char* label;
  std::vector<std::string> args;
  std::string err_start;  // the line on standard error starts with this
};

TEST_F(ConduitTest, ExplainsWhyItCannotRunInOneLine) {
  const std::string missing = work_.File("none.so");
  const std::string not_library = work_.File("text.so");
  // The file exists but cannot be loaded, which separates this case from the one with a missing
  // file.
  testing::WriteFile(not_library, "not a library\n");
  const ErrorCase cases[] = {
      {"no command",
       {},
       "conduit: no command given (fore, aft, sync or check); see conduit --help"},
      {"unknown command",
       {"frobnicate"},
       "conduit: unknown argument 'frobnicate'; see conduit --help"},
      {"unknown option", {"fore", "--verbose"}, "conduit: unknown argument '--verbose'"},
      {"two commands", {"fore", "aft"}, "conduit: more than one command given; see conduit --help"},
      {"plugin without path", {"fore", "--plugin"}, "conduit: --plugin needs a PATH"},
      {"plugin with empty path", {"fore", "--plugin="}, "conduit: --plugin needs a PATH"},
      {"plugin twice",
       {"fore", "--plugin", TEST_PLUGIN, "--plugin", TEST_PLUGIN},
       "conduit: --plugin given twice"},
      {"missing library",
       {"fore", "--plugin", missing},
       "conduit: cannot load plug-in " + missing + ": " + missing +
           ": cannot open shared object file"},
      {"not a library",
       {"fore", "--plugin", not_library},
       "conduit: cannot load plug-in " + not_library + ": " + not_library + ":"},
      {"library without Aft",
       {"fore", "--plugin", TEST_PLUGIN_WITHOUT_AFT},
       std::string("conduit: plug-in ") + TEST_PLUGIN_WITHOUT_AFT + " lacks Aft\n"},
      {"library without Fore, aft only",
       {"aft", "--plugin", TEST_PLUGIN_WITHOUT_FORE},
       std::string("conduit: plug-in ") + TEST_PLUGIN_WITHOUT_FORE + " lacks Fore\n"},
  };
  for (const ErrorCase& c : cases) {
    Outcome outcome = Run(c.args, {});
    EXPECT_EQ(outcome.exit_status, 2) << c.label;
    EXPECT_EQ(outcome.out, "") << c.label;
    // Just the start is compared, because the dynamic loader's own wording may follow it.
    EXPECT_TRUE(outcome.err.starts_with(c.err_start)) << c.label << ": " << outcome.err;
    // Has to come before the next check. For an empty text size() - 1 wraps round to npos, which
    // is also what find returns, so that check would hold with no message at all.
    ASSERT_FALSE(outcome.err.empty()) << c.label;
    // The first line feed must be the last character, which means one complete line: in "ab\n" it
    // is found at 2, and the size is 3.
    EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << c.label << ": " << outcome.err;
    // No entry point may have been called, not even Aft when the command is aft and the library
    // lacks just Fore. Both entry points must be present before either is used.
    EXPECT_EQ(Calls(), "") << c.label;
  }
}

TEST_F(ConduitTest, NeedsForeAftDllWithoutPluginOption) {
  struct Row {
    const char* label;
    std::map<std::string, std::string> values;
    std::string err_start;
  };
  // Created before the expected text because its path is part of the message. The loop then
  // rewrites the same file for each row, so the path stays valid.
  SettingsFile settings(Values{});
  const std::string not_set = "conduit: no ForeAftDll setting in " + settings.path() +
                              "; name the plug-in with --plugin PATH\n";
  // A setting that is missing and one that is empty must give the same message.
  const Row rows[] = {
      {"ForeAftDll missing", {{"DBType", "MySQL"}}, not_set},
      {"ForeAftDll empty", {{"ForeAftDll", ""}}, not_set},
  };
  for (const Row& row : rows) {
    settings.Write(row.values);
    Outcome outcome = Run({"fore"}, {{"PALVO_REGISTRY", settings.path()}});
    EXPECT_EQ(outcome.exit_status, 2) << row.label;
    EXPECT_EQ(outcome.err, row.err_start) << row.label;
  }
  // Without a settings file --plugin would not help: the plug-in reads it too.
  Outcome outcome = Run({"sync"}, {{"PALVO_REGISTRY", work_.File("missing.reg")}});
  EXPECT_EQ(outcome.exit_status, 2);
  EXPECT_EQ(outcome.err, "conduit: no ForeAftDll setting: no settings file at " +
                             work_.File("missing.reg") +
                             "; create it (see the README, Settings) or point PALVO_REGISTRY at "
                             "it\n");
  // The file can be read but lacks the section, so the message must ask for the section and not
  // for a new file.
  testing::WriteFile(work_.File("other.reg"), "Windows Registry Editor Version 5.00\n");
  outcome = Run({"sync"}, {{"PALVO_REGISTRY", work_.File("other.reg")}});
  EXPECT_EQ(outcome.exit_status, 2);
  EXPECT_EQ(outcome.err, "conduit: no ForeAftDll setting: settings file " +
                             work_.File("other.reg") +
                             " has no section [HKEY_LOCAL_MACHINE\\Software\\Tarnell, "
                             "Inc.\\Palvo\\DataStore]; add it\n");
}

TEST_F(ConduitTest, FindsBareForeAftDllBesideTheBinaryNotInTheWorkingFolder) {
  TempDir install;
  const std::string binary = install.File("conduit");
  // The conduit is copied so that the folder beside the binary belongs to this test and holds just
  // what is placed there.
  std::filesystem::copy_file(CONDUIT_BINARY, binary);
  std::filesystem::copy_file(TEST_PLUGIN, install.File("recvlink.so"));
  // A library of the same name in the working folder must not be taken.
  std::filesystem::copy_file(TEST_PLUGIN_WITHOUT_AFT, work_.File("recvlink.so"));
  SettingsFile settings(Values{{"ForeAftDll", "recvlink.so"}});

  Outcome outcome = Run({"sync"}, {{"PALVO_REGISTRY", settings.path()}}, binary);
  EXPECT_EQ(outcome.exit_status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "Fore: 0\nAft: 0\n");
  EXPECT_EQ(Calls(), "Fore\nAft\n");

  // Without the library beside the binary, the error names where it looked.
  std::filesystem::remove(install.File("recvlink.so"));
  outcome = Run({"fore"}, {{"PALVO_REGISTRY", settings.path()}}, binary);
  EXPECT_EQ(outcome.exit_status, 2);
  EXPECT_TRUE(
      outcome.err.starts_with("conduit: cannot load plug-in " + install.File("recvlink.so")))
      << outcome.err;
  // It names the installed plug-in folder too.
  EXPECT_NE(outcome.err.find("/lib/palvo/recvlink.so in the installed plug-in folder"),
            std::string::npos)
      << outcome.err;
}

TEST_F(ConduitTest, TakesForeAftDllWithFolderAsItIs) {
  SettingsFile settings(Values{{"ForeAftDll", TEST_PLUGIN}, {"DBType", "Access"}});
  // The status -4 set for the test plug-in comes back in the output, which shows that the library
  // named by the setting is the one that was called.
  Outcome outcome = Run({"aft"}, {{"PALVO_REGISTRY", settings.path()}, {"CONDUIT_TEST_AFT", "-4"}});
  EXPECT_EQ(outcome.exit_status, 1) << outcome.err;
  EXPECT_EQ(outcome.out, "Aft: -4\n");
}

// The setting names a plug-in without Aft, which would end in status 2; success therefore proves
// that the option was taken. A bare name given with the option is found in the working folder,
// while a bare ForeAftDll is looked for beside the binary.
TEST_F(ConduitTest, PluginOptionOverridesTheSettingAndBareNameMeansWorkingFolder) {
  std::filesystem::copy_file(TEST_PLUGIN, work_.File("mine.so"));
  SettingsFile settings(Values{{"ForeAftDll", TEST_PLUGIN_WITHOUT_AFT}});
  Outcome outcome = Run({"fore", "--plugin", "mine.so"}, {{"PALVO_REGISTRY", settings.path()}});
  EXPECT_EQ(outcome.exit_status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "Fore: 0\n");
}

TEST_F(ConduitTest, HelpExplainsUsageAndSettings) {
  Outcome outcome = Run({"--help"}, {});
  EXPECT_EQ(outcome.exit_status, 0);
  EXPECT_EQ(outcome.err, "");
  for (const char* part : {"usage: conduit fore|aft|sync|check [--plugin PATH] [--quiet]",
                           "ForeAftDll", "PALVO_REGISTRY", "/etc/palvo/registry.reg",
                           "PALVO_REPORT", "--version", "PALVO_QUIET", "Exit status:"}) {
    EXPECT_NE(outcome.out.find(part), std::string::npos) << part;
  }
  // Every status code a plug-in returns, with what to do.
  for (const char* code :
       {"\n    0  ", "\n   -1  ", "\n   -2  ", "\n   -3  ", "\n   -4  ", "\n   -5  ", "\n   -6  ",
        "\n   -7  ", "\n   -8  ", "\n  -12  ", "\n  -14  ", "\n  -15  ", "\n  -16  "}) {
    // The codes stand right-aligned in five columns with two spaces after them. The line feed
    // before and the spaces after keep -1 from being found within -12.
    EXPECT_NE(outcome.out.find(code), std::string::npos) << code;
  }
}

// The version is set at build time, and the comparison with the whole output rules out any further
// text.
TEST_F(ConduitTest, VersionIsOneLine) {
  Outcome outcome = Run({"--version"}, {});
  EXPECT_EQ(outcome.exit_status, 0);
  EXPECT_EQ(outcome.out, std::string("conduit ") + CONDUIT_VERSION + "\n");
  EXPECT_EQ(outcome.err, "");
}

// --quiet silences the status lines, never the exit status or an error.
TEST_F(ConduitTest, QuietPrintsNoStatusLines) {
  struct Row {
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    int exit_status;
    const char* err_start;
  };
  // The rows cover both spellings of the option, its place before and after the command, and the
  // three exit statuses.
  const Row rows[] = {
      {{"sync", "--quiet", "--plugin", TEST_PLUGIN}, {}, 0, ""},
      {{"-q", "fore", "--plugin", TEST_PLUGIN}, {{"CONDUIT_TEST_FORE", "-2"}}, 1, ""},
      {{"fore", "--quiet", "--plugin", work_.File("none.so")}, {}, 2, "conduit: cannot load"},
  };
  for (const Row& row : rows) {
    Outcome outcome = Run(row.args, row.env);
    EXPECT_EQ(outcome.exit_status, row.exit_status);
    EXPECT_EQ(outcome.out, "");
    EXPECT_TRUE(outcome.err.starts_with(row.err_start)) << outcome.err;
  }
}

// With a report file, the conduit's own start, outcome and error lines go
// there too, in the plug-ins' line form.
TEST_F(ConduitTest, WritesItsOwnLinesIntoTheReportFile) {
  const std::string report = scratch_.File("report.log");
  Outcome outcome = Run({"sync", "--plugin", TEST_PLUGIN},
                        {{"PALVO_REPORT", report}, {"CONDUIT_TEST_AFT", "-14"}});
  EXPECT_EQ(outcome.exit_status, 1);
  EXPECT_EQ(outcome.out, "Fore: 0\nAft: -14\n");
  // The second run uses the same report file and must add to it, leaving the lines of the first
  // run in place.
  Run({"fore", "--plugin", work_.File("none.so")}, {{"PALVO_REPORT", report}});
  // A line is a local time with its offset from UTC, the word conduit with a number in brackets,
  // and the text. The group catches the text, which is compared on its own below.
  const std::regex line(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d conduit\[\d+\] (.*))");
  std::vector<std::string> texts;
  std::istringstream lines(ReadFile(report));
  for (std::string text; std::getline(lines, text);) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(text, match, line)) << text;
    // Stores a copy of the matched text, since the match refers to a string that the next getline
    // overwrites.
    texts.push_back(match[1]);
  }
  // Three lines come from sync, its start and one outcome for each pass, and the fourth is the
  // error of the second run. The count must hold before the elements are read.
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0], std::string("sync started, plug-in ") + TEST_PLUGIN);
  // The duration varies between runs, so the pattern fixes just its form: seconds with one
  // decimal.
  EXPECT_TRUE(std::regex_match(texts[1], std::regex(R"(Fore: 0 in \d+\.\d s)"))) << texts[1];
  EXPECT_TRUE(std::regex_match(texts[2], std::regex(R"(Aft: -14 in \d+\.\d s)"))) << texts[2];
  EXPECT_TRUE(texts[3].starts_with("cannot load plug-in " + work_.File("none.so"))) << texts[3];
}

}  // namespace
}  // namespace palvo
