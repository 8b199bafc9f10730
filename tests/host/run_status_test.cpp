// conduit status over runs files of known content: the table, the records,
// and the exit status a monitoring system acts on.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "core/run_record.h"
#include "tests/host/run_conduit.h"
#include "tests/support/temp_dir.h"

namespace palvo::testing {
namespace {

// One run record ending `ago` seconds before now.
std::string Record(const char* plugin, const char* call, int status, long long ago,
                   const std::string& passes = "[]", const std::string& more = "") {
  const long long end = static_cast<long long>(std::time(nullptr)) - ago;
  return "{\"start\":" + JsonString(IsoLocalTime(end - 2)) +
         ",\"end\":" + JsonString(IsoLocalTime(end)) + ",\"seconds\":2.0,\"plugin\":\"" + plugin +
         "\",\"call\":\"" + call + "\",\"status\":" + std::to_string(status) +
         ",\"passes\":" + passes + more + "}\n";
}

const std::string kImport =
    R"([{"pass":"vendor","read":3,"added":2,"changed":1,"up_to_date":0,"refused":0},)"
    R"({"pass":"item","read":5,"added":4,"changed":0,"up_to_date":0,"refused":1}])";
const std::string kExport = R"([{"pass":"export","headers":7,"lines":9,"details":11}])";
const std::string kFailure = R"(,"boxes":["Palvo conduit: update header002 set Status = 1"],)"
                             R"("notes":["the store refused the marking"])";

class RunStatusTest : public ::testing::Test {
 protected:
  Outcome Status(const std::string& runs, const std::vector<std::string>& args) {
    WriteFile(runs_path_, runs);
    std::vector<std::string> all = {"status", "--runs", runs_path_};
    all.insert(all.end(), args.begin(), args.end());
    return RunConduit(CONDUIT_BINARY, all, {}, dir_.path(), scratch_.path());
  }

  TempDir dir_;
  TempDir scratch_;
  std::string runs_path_ = dir_.File("runs.jsonl");
};

TEST_F(RunStatusTest, ExitStatusTellsAMonitoringSystemWhatToDo) {
  const struct {
    const char* name;
    std::string runs;
    std::vector<std::string> args;
    int exit_status;
  } cases[] = {
      {"every last call succeeded",
       Record("recvlink", "Fore", 0, 600) + Record("recvlink", "Aft", 0, 500),
       {"--max-age", "30m"},
       0},
      {"the last Aft failed",
       Record("recvlink", "Fore", 0, 600) + Record("recvlink", "Aft", -5, 500, "[]", kFailure),
       {},
       2},
      {"a failure mended by the next call",
       Record("recvlink", "Aft", -5, 900, "[]", kFailure) + Record("recvlink", "Aft", 0, 60),
       {},
       0},
      {"an earlier Fore failed, then only Aft ran",
       Record("recvlink", "Fore", -3, 900, "[]", kFailure) + Record("recvlink", "Aft", 0, 60),
       {},
       2},
      {"the last calls are too old",
       Record("recvlink", "Fore", 0, 7200) + Record("assetlink", "Fore", 0, 60),
       {"--max-age", "1h"},
       1},
      {"no record at all", "", {}, 1},
      {"nothing since the given time", Record("recvlink", "Fore", 0, 7200), {"--since", "1h"}, 1},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Status(c.runs, c.args);
    EXPECT_EQ(outcome.exit_status, c.exit_status) << c.name << "\n" << outcome.out << outcome.err;
  }
  const Outcome missing = RunConduit(CONDUIT_BINARY, {"status", "--runs", dir_.File("none.jsonl")},
                                     {}, dir_.path(), scratch_.path());
  EXPECT_EQ(missing.exit_status, 3);
  EXPECT_NE(missing.err.find("cannot read the runs file"), std::string::npos) << missing.err;
}

TEST_F(RunStatusTest, TableShowsTheLastRunsAndTheLastFailureWithItsReason) {
  const Outcome outcome = Status(Record("recvlink", "Fore", 0, 900, kImport) +
                                     Record("recvlink", "Aft", -5, 800, "[]", kFailure) +
                                     Record("recvlink", "Aft", 0, 700, kExport) + "not a record\n",
                                 {});
  EXPECT_EQ(outcome.exit_status, 0) << outcome.out;
  const std::string& out = outcome.out;
  EXPECT_EQ(out.rfind("ended ", 0), 0u) << out;
  EXPECT_NE(out.find("  recvlink   Fore       0        6        1        1         -      2.0 s\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("  recvlink   Aft        0        -        -        -         7      2.0 s\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find(" recvlink Aft returned -5: Palvo conduit: update header002 set Status = 1; "
                     "note: the store refused the marking\n"),
            std::string::npos)
      << out;
  EXPECT_NE(outcome.err.find("1 lines of " + runs_path_ + " are no run record"), std::string::npos)
      << outcome.err;
}

TEST_F(RunStatusTest, JsonPrintsTheRecordsSinceTheGivenTime) {
  const Outcome outcome =
      Status(Record("recvlink", "Fore", 0, 7200, kImport) + Record("assetlink", "Aft", 0, 60) +
                 Record("recvlink", "Aft", 0, 30, kExport),
             {"--json", "--since", "1h"});
  EXPECT_EQ(outcome.exit_status, 0);
  EXPECT_EQ(outcome.out.find("\"Fore\""), std::string::npos) << outcome.out;
  EXPECT_NE(outcome.out.find("\"plugin\":\"assetlink\""), std::string::npos) << outcome.out;
  EXPECT_NE(outcome.out.find("\"headers\":7"), std::string::npos) << outcome.out;
  EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 2);
}

TEST_F(RunStatusTest, WrongArgumentsAreRefused) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--max-age", "soon"}, {"--since", "yesterday"}, {"--last", "0"}, {"--colour"}}) {
    const Outcome outcome = Status("", args);
    EXPECT_EQ(outcome.exit_status, 3) << args[0];
    EXPECT_NE(outcome.err.find("see conduit --help"), std::string::npos) << outcome.err;
  }
}

}  // namespace
}  // namespace palvo::testing
