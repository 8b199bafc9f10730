#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/asset/asset_store.h"
#include "tests/host/run_conduit.h"
#include "tests/support/engine.h"
#include "tests/support/settings_file.h"
#include "tests/support/temp_dir.h"

// conduit --quiet with the real plug-ins: the notes of a call that succeeds
// stay off standard error, those of a call that fails show, since they may
// be its only explanation.
namespace palvo {
namespace {

using testing::Outcome;
using Values = std::map<std::string, std::string>;

class QuietRun {
 public:
  Values Settings(const std::string& plugin) const {
    Values values = plugin == "recvlink" ? receiving.Settings()
                                         : Values{{"DBType", "Access"}, {"Path", asset.path()}};
    values["ForeAftDll"] = plugin + ".so";
    values["ForeAftImportFile"] = import_path;
    values["ForeAftExportFile"] = export_path;
    return values;
  }
  Outcome Run(const std::string& plugin, const std::string& command, const Values& values,
              const Values& env = {}) {
    testing::SettingsFile settings(values);
    return testing::RunConduit(
        CONDUIT_BINARY,
        {command, "--quiet", "--plugin", plugin == "recvlink" ? RECVLINK_PLUGIN : ASSETLINK_PLUGIN},
        env, dir.path(), scratch.path());
  }

  testing::TempDir dir;
  testing::TempDir scratch;
  testing::TestStore receiving{Engine::kSQLite};
  testing::AssetStore asset{dir.File("assets.db")};
  std::string import_path = dir.File("import.txt");
  std::string export_path = dir.File("export.txt");
};

struct QuietCase {
  const char* name;
  const char* plugin;
  const char* command;
  // Changes the settings or the files before the run.
  std::function<void(QuietRun&, Values&)> setup;
  int exit_status;
  // Lines standard error holds; none at all when empty.
  std::function<std::vector<std::string>(const QuietRun&)> err_lines;
  const char* not_in_err;  // a note that must stay off standard error, or ""
};

void PrintTo(const QuietCase& c, std::ostream* os) { *os << c.name; }

class Quiet : public ::testing::TestWithParam<QuietCase> {};

TEST_P(Quiet, ShowsTheNotesOfFailedCallsOnly) {
  const QuietCase& c = GetParam();
  QuietRun run;
  Values values = run.Settings(c.plugin);
  c.setup(run, values);
  const Outcome outcome = run.Run(c.plugin, c.command, values);
  EXPECT_EQ(outcome.exit_status, c.exit_status) << outcome.err;
  EXPECT_EQ(outcome.out, "");
  const std::vector<std::string> lines = c.err_lines(run);
  if (lines.empty()) {
    EXPECT_EQ(outcome.err, "");
  }
  for (const std::string& line : lines) {
    EXPECT_NE(outcome.err.find(line + "\n"), std::string::npos) << line << "\n" << outcome.err;
  }
  if (*c.not_in_err != '\0') {
    EXPECT_EQ(outcome.err.find(c.not_in_err), std::string::npos) << outcome.err;
  }
}

void NoExportFolder(QuietRun& run, Values& values) {
  values["ForeAftExportFile"] = run.dir.File("no/export.txt");
}

void AssetImportLine(QuietRun& run, Values&) {
  testing::WriteFile(
      run.import_path,
      testing::ImportText({"A1", "7", "Finance", "Laptop", "12", "Office"}) + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Calls, Quiet,
    ::testing::Values(
        QuietCase{"ReceivingAftWithoutExportFolder", "recvlink", "aft", NoExportFolder, 1,
                  [](const QuietRun& run) {
                    return std::vector<std::string>{"note: cannot open the export file " +
                                                    run.dir.File("no/export.txt") +
                                                    ": No such file or directory"};
                  },
                  ""},
        QuietCase{"AssetAftWithoutExportFolder", "assetlink", "aft", NoExportFolder, 1,
                  [](const QuietRun& run) {
                    return std::vector<std::string>{"note: the asset export file " +
                                                    run.dir.File("no/export.txt") +
                                                    " cannot be opened: No such file or directory"};
                  },
                  ""},
        // Only the failed Fore's notes show; the Aft that succeeded keeps its
        // summary to itself.
        QuietCase{"AssetSyncWithoutImportFile", "assetlink", "sync", [](QuietRun&, Values&) {}, 1,
                  [](const QuietRun& run) {
                    return std::vector<std::string>{
                        "Caught Error from import->Process(eTabLocation)",
                        "note: the asset import file " + run.import_path +
                            " cannot be opened: No such file or directory"};
                  },
                  "note: asset export to "},
        QuietCase{"AssetSyncSucceeds", "assetlink", "sync", AssetImportLine, 0,
                  [](const QuietRun&) { return std::vector<std::string>{}; }, ""},
        QuietCase{"ReceivingForeSucceeds", "recvlink", "fore",
                  [](QuietRun& run, Values&) {
                    testing::WriteFile(run.import_path, "VND|V1|North Supply\r\n");
                  },
                  0, [](const QuietRun&) { return std::vector<std::string>{}; }, ""}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// A report file gets every note of a quiet call at once, failed or not.
TEST(QuietWithReportFile, GetsEveryNote) {
  QuietRun run;
  Values values = run.Settings("assetlink");
  AssetImportLine(run, values);
  const std::string report = run.scratch.File("report.log");
  const Outcome outcome = run.Run("assetlink", "sync", values, {{"PALVO_REPORT", report}});
  EXPECT_EQ(outcome.exit_status, 0);
  EXPECT_EQ(outcome.err, "");
  const std::string text = testing::ReadFile(report);
  for (const char* note :
       {"] note: location import of ", "] note: asset import of ", "] note: asset export to "}) {
    EXPECT_NE(text.find(note), std::string::npos) << note << "\n" << text;
  }
}

}  // namespace
}  // namespace palvo
