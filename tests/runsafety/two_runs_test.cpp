#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/report.h"
#include "receiving/export/export_processor.h"
#include "receiving/import/import_passes.h"
#include "receiving/import/import_processor.h"
#include "receiving/store/receiving_run_lock.h"
#include "tests/export/receipt_rows.h"
#include "tests/support/engine.h"
#include "tests/support/settings_file.h"
#include "tests/support/temp_dir.h"

namespace palvo::testing {
namespace {

constexpr int kVendors = 3000;

class TwoRunsTest : public ::testing::TestWithParam<Engine> {
 protected:
  TwoRunsTest() : store_(GetParam()), settings_(Settings()) {}

  std::map<std::string, std::string> Settings() {
    std::map<std::string, std::string> values = store_.Settings();
    values["ForeAftDll"] = "recvlink.so";
    values["ForeAftImportFile"] = dir_.File("import.txt");
    values["ForeAftExportFile"] = export_path_;
    return values;
  }

  // One run as the entry point runs it (`pass` after the run lock), in a
  // process of its own that starts when `start` closes; its reports go to
  // `report`. The lock wait is short so that the run that loses the race
  // gives up while the other still runs. `start` is a pipe: reading it ends
  // when every writing end is closed.
  static pid_t StartRun(const int start[2], const std::string& report,
                        const std::function<Status()>& pass) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    close(start[1]);
    char byte;
    [[maybe_unused]] const ssize_t ignored = read(start[0], &byte, 1);
    setenv("PALVO_REPORT", report.c_str(), 1);
    Status result;
    {
      StandardReportSink sink("recvlink");
      ScopedReportSink scope(sink);
      ReceivingRunLock lock;
      result = lock.Take(std::chrono::milliseconds(100));
      // The winner holds the store well beyond the loser's wait, which a
      // server rounds up to a whole second, however fast its pass runs.
      if (result == status::kOk) std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      if (result == status::kOk) result = pass();
    }
    _exit(static_cast<std::uint8_t>(result));
  }

  static int ExitStatus(pid_t pid) {
    int wait_status = 0;
    waitpid(pid, &wait_status, 0);
    return WIFEXITED(wait_status) ? static_cast<std::int8_t>(WEXITSTATUS(wait_status)) : 999;
  }

  // Starts two runs of `pass` together; one does the work, the other
  // nothing, and its one report line says why.
  // `summary`: a note the winner writes among its `notes` lines.
  void RaceTwoRuns(const std::function<Status()>& pass, const char* summary, int notes) {
    const std::string reports[] = {dir_.File("first.log"), dir_.File("second.log")};
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    const pid_t runs[] = {StartRun(start, reports[0], pass), StartRun(start, reports[1], pass)};
    close(start[1]);  // both start now
    close(start[0]);
    const int statuses[] = {ExitStatus(runs[0]), ExitStatus(runs[1])};

    std::multiset<int> outcome(std::begin(statuses), std::end(statuses));
    ASSERT_EQ(outcome, (std::multiset<int>{-2, 0}));
    const std::string& loser = statuses[0] == -2 ? reports[0] : reports[1];
    const std::string& winner = statuses[0] == -2 ? reports[1] : reports[0];
    const std::string won = ReadFile(winner);
    EXPECT_EQ(std::count(won.begin(), won.end(), '\n'), notes) << won;
    EXPECT_NE(won.find(summary), std::string::npos) << won;
    const std::string note = ReadFile(loser);
    EXPECT_EQ(std::count(note.begin(), note.end(), '\n'), 1) << note;
    EXPECT_NE(note.find("] note: another run holds the store " + store_.Settings().at("MySQL_DB")),
              std::string::npos)
        << note;
    EXPECT_NE(note.find("this run waited 0.1 s for it and changed nothing"), std::string::npos)
        << note;
  }

  TestStore store_;
  TempDir dir_;
  std::string export_path_ = dir_.File("receipts.txt");
  SettingsFile settings_;
};

TEST_P(TwoRunsTest, SecondAftAtTheSameTimeDoesNothingAndSaysWhy) {
  // Enough that the first run still holds the store when the second gives
  // up: the SQLite store exports them faster.
  const int headers = store_.context().StoreIsAFile() ? 10000 : 3000;
  std::string insert =
      "INSERT INTO header002 (ModuleCode, Version, Status, Type, UniqueID, VendorID) VALUES ";
  for (int id = 1; id <= headers; ++id) {
    insert += (id > 1 ? ",(2,1,0,0," : "(2,1,0,0,") + std::to_string(id) + ",0)";
  }
  store_.Exec(insert);

  RaceTwoRuns([] { return ExportProcessor().Export(); }, "] note: export to ", 1);

  // The store and the file as one run leaves them: each receipt once, all marked.
  std::set<std::string> keys;
  const std::vector<std::string> records = SplitRecords(ReadFile(export_path_));
  for (const std::string& record : records) keys.insert(RecordKey(record));
  EXPECT_EQ(records.size(), static_cast<std::size_t>(headers));
  EXPECT_EQ(keys.size(), static_cast<std::size_t>(headers));
  EXPECT_EQ(store_.QueryValue("SELECT COUNT(*) FROM header002 WHERE Status = 1"),
            std::to_string(headers));
}

TEST_P(TwoRunsTest, SecondForeAtTheSameTimeDoesNothingAndSaysWhy) {
  std::string file;
  for (int code = 1; code <= kVendors; ++code) {
    file += "VND|V" + std::to_string(code) + "|Vendor " + std::to_string(code) + "\r\n";
  }
  WriteFile(dir_.File("import.txt"), file);

  RaceTwoRuns(
      [] {
        ImportProcessor processor;
        return RunImportPasses(processor);
      },
      "] note: vendor import of ", 5);

  // The store as one run leaves it: each vendor once.
  EXPECT_EQ(store_.QueryValue("SELECT COUNT(*) FROM vendor"), std::to_string(kVendors));
  EXPECT_EQ(store_.QueryValue("SELECT COUNT(DISTINCT ID) FROM vendor"), std::to_string(kVendors));
  EXPECT_EQ(store_.QueryValue("SELECT Descr FROM vendor WHERE ID = 'V2999'"), "Vendor 2999");
  EXPECT_FALSE(FileExists(dir_.File("import.txt")));
}

INSTANTIATE_TEST_SUITE_P(Engines, TwoRunsTest, ::testing::ValuesIn(kAllEngines), EngineParamName);

}  // namespace
}  // namespace palvo::testing
