// The record of every Fore and Aft call in the runs file, and the metrics
// file, written by the real plug-ins as the conduit runs them, on each
// engine.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tests/host/run_conduit.h"
#include "tests/support/engine.h"
#include "tests/support/settings_file.h"
#include "tests/support/temp_dir.h"

namespace palvo::testing {
namespace {

using nlohmann::json;

std::vector<json> Records(const std::string& runs_file) {
  std::vector<json> records;
  const std::string text = ReadFile(runs_file);
  EXPECT_TRUE(text.empty() || text.back() == '\n') << "the runs file ends inside a record";
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    json record = json::parse(text.substr(start, end - start), nullptr, false);
    EXPECT_TRUE(record.is_object()) << text.substr(start, end - start);
    records.push_back(std::move(record));
  }
  return records;
}

bool Contains(const json& list, const std::string& part) {
  for (const json& line : list) {
    if (line.get<std::string>().find(part) != std::string::npos) return true;
  }
  return false;
}

class RunRecordTest : public ::testing::TestWithParam<Engine> {
 protected:
  RunRecordTest() : store_(GetParam()), settings_(Values()) {}

  std::map<std::string, std::string> Values() const {
    std::map<std::string, std::string> values = store_.Settings();
    values["ForeAftDll"] = RECVLINK_PLUGIN;
    values["ForeAftImportFile"] = import_path_;
    values["ForeAftExportFile"] = export_path_;
    return values;
  }

  Outcome Conduit(const std::vector<std::string>& args) {
    return RunConduit(CONDUIT_BINARY, args,
                      {{"PALVO_REGISTRY", settings_.path()},
                       {"PALVO_RUNS", runs_path_},
                       {"PALVO_METRICS", metrics_path_}},
                      dir_.path(), scratch_.path());
  }

  TestStore store_;
  TempDir dir_;
  TempDir scratch_;
  std::string import_path_ = dir_.File("import.txt");
  std::string export_path_ = dir_.File("export.txt");
  std::string runs_path_ = dir_.File("runs.jsonl");
  std::string metrics_path_ = dir_.File("metrics.prom");
  SettingsFile settings_;
};

// One record per call, whatever its outcome, with what the call did or why
// it failed; never the password.
TEST_P(RunRecordTest, EveryCallLeavesOneRecordOfWhatItDid) {
  WriteFile(import_path_,
            "VND|V1|Acme|||||||\r\nPRD|P1|Widget|EA|1|||\r\nPRD|P2|Gadget|EA|1|||\r\n");
  ASSERT_EQ(Conduit({"sync"}).exit_status, 0);

  std::map<std::string, std::string> broken = Values();
  broken["ForeAftExportFile"] = dir_.File("no-such-folder/export.txt");
  settings_.Write(broken);
  EXPECT_EQ(Conduit({"aft"}).exit_status, 1);
  std::remove(settings_.path().c_str());
  EXPECT_EQ(Conduit({"fore", "--plugin", RECVLINK_PLUGIN}).exit_status, 1);

  const std::vector<json> records = Records(runs_path_);
  ASSERT_EQ(records.size(), 4u);
  const json& fore = records[0];
  EXPECT_EQ(fore["plugin"], "recvlink");
  EXPECT_EQ(fore["call"], "Fore");
  EXPECT_EQ(fore["status"], 0);
  EXPECT_EQ(fore["import_file"], import_path_);
  EXPECT_EQ(fore["store"]["database"], store_.Settings()["MySQL_DB"]);
  ASSERT_EQ(fore["passes"].size(), 5u);
  EXPECT_EQ(fore["passes"][0]["pass"], "vendor");
  EXPECT_EQ(fore["passes"][0]["added"], 1);
  EXPECT_EQ(fore["passes"][1]["pass"], "item");
  EXPECT_EQ(fore["passes"][1]["read"], 2);
  EXPECT_EQ(fore["passes"][1]["added"], 2);
  EXPECT_FALSE(fore.contains("boxes"));
  EXPECT_LE(fore["start"].get<std::string>(), fore["end"].get<std::string>());

  const json& aft = records[1];
  EXPECT_EQ(aft["call"], "Aft");
  EXPECT_EQ(aft["status"], 0);
  EXPECT_EQ(aft["export_file"], export_path_);
  EXPECT_EQ(aft["passes"][0]["pass"], "export");
  EXPECT_EQ(aft["passes"][0]["headers"], 0);

  const json& failed_aft = records[2];
  EXPECT_EQ(failed_aft["status"], -14);
  EXPECT_TRUE(Contains(failed_aft["notes"], "cannot open the export file")) << failed_aft.dump();

  const json& unreadable = records[3];
  EXPECT_EQ(unreadable["status"], -2);
  EXPECT_TRUE(Contains(unreadable["boxes"], "Palvo: Could not open registry hive"))
      << unreadable.dump();
  EXPECT_FALSE(unreadable["notes"].empty());

  const std::string text = ReadFile(runs_path_);
  const std::string password = store_.Settings()["MySQL_PWD"];
  if (!password.empty()) {
    EXPECT_EQ(text.find(password), std::string::npos);
  }
  EXPECT_EQ(text.find("PWD="), std::string::npos);
}

// The wait for another run's lock is in the record.
TEST_P(RunRecordTest, RecordSaysHowLongTheCallWaitedForTheLock) {
  Outcome waited;
  const std::string name = "palvo.recvlink." + store_.Settings()["MySQL_DB"];
  if (!store_.context().StoreIsAFile()) {
    // The server's lock, held by a session of the test's own.
    store_.Exec(store_.context().HoldLockSql(name));
    std::thread release([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      store_.Exec(store_.context().ReleaseLockSql(name));
    });
    waited = Conduit({"aft"});
    release.join();
  } else {
    const std::string lock = store_.Settings()["MySQL_DB"] + ".lock";
    const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    std::thread release([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      close(fd);
    });
    waited = Conduit({"aft"});
    release.join();
  }
  EXPECT_EQ(waited.exit_status, 0) << waited.err;
  // And the call says so.
  EXPECT_NE(waited.err.find("note: this run waited "), std::string::npos) << waited.err;
  EXPECT_NE(waited.err.find(" s for another run of its store to end before it started\n"),
            std::string::npos)
      << waited.err;
  const std::vector<json> records = Records(runs_path_);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_GE(records[0]["lock_wait_seconds"].get<double>(), 0.5) << records[0].dump();
}

// A call that dies leaves no part of a record: every line is whole.
TEST_P(RunRecordTest, CallKilledInTheMiddleLeavesNoPartOfARecord) {
  ASSERT_EQ(Conduit({"aft"}).exit_status, 0);
  std::string lines;
  for (int i = 0; i < 30000; ++i) lines += "VND|V" + std::to_string(i) + "|Vendor|||||||\r\n";
  WriteFile(import_path_, lines);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv("PALVO_REGISTRY", settings_.path().c_str(), 1);
    setenv("PALVO_RUNS", runs_path_.c_str(), 1);
    execl(CONDUIT_BINARY, CONDUIT_BINARY, "fore", "--quiet", static_cast<char*>(nullptr));
    _exit(127);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the call ended before it could be killed";

  const std::vector<json> records = Records(runs_path_);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["call"], "Aft");
}

// The metrics file, read by the Prometheus text parser, holds the last call
// of each plug-in and call and the counters; each call replaces it whole.
TEST_P(RunRecordTest, MetricsFileIsReadByThePrometheusParserAndReplacedWhole) {
  WriteFile(import_path_, "VND|V1|Acme|||||||\r\n");
  ASSERT_EQ(Conduit({"sync"}).exit_status, 0);
  struct stat before {};
  ASSERT_EQ(stat(metrics_path_.c_str(), &before), 0);
  std::map<std::string, std::string> broken = Values();
  broken["ForeAftExportFile"] = dir_.File("no-such-folder/export.txt");
  settings_.Write(broken);
  EXPECT_EQ(Conduit({"aft"}).exit_status, 1);
  struct stat after {};
  ASSERT_EQ(stat(metrics_path_.c_str(), &after), 0);
  EXPECT_NE(before.st_ino, after.st_ino) << "the file was rewritten in place";

  const std::string script = dir_.File("read_metrics.py");
  WriteFile(script,
            "import sys\n"
            "from prometheus_client.parser import text_string_to_metric_families\n"
            "for family in text_string_to_metric_families(open(sys.argv[1]).read()):\n"
            "    for s in family.samples:\n"
            "        labels = ','.join(k + '=' + v for k, v in sorted(s.labels.items()))\n"
            "        print(s.name + ' ' + labels + ' ' + repr(s.value))\n");
  const Outcome parsed =
      RunConduit("/usr/bin/python3", {script, metrics_path_}, {}, dir_.path(), scratch_.path());
  ASSERT_EQ(parsed.exit_status, 0) << parsed.err;
  const std::string& samples = parsed.out;
  for (const char* sample : {
           "palvo_last_call_status call=Aft,plugin=recvlink -14.0\n",
           "palvo_last_call_status call=Fore,plugin=recvlink 0.0\n",
           "palvo_last_call_success call=Aft,plugin=recvlink 0.0\n",
           "palvo_calls_total call=Aft,plugin=recvlink 2.0\n",
           "palvo_failed_calls_total call=Aft,plugin=recvlink 1.0\n",
           "palvo_failed_calls_total call=Fore,plugin=recvlink 0.0\n",
           "palvo_last_call_records call=Fore,outcome=added,pass=vendor,plugin=recvlink 1.0\n",
       }) {
    EXPECT_NE(samples.find(sample), std::string::npos) << sample << "in:\n" << samples;
  }
  EXPECT_NE(samples.find("palvo_last_call_end_timestamp_seconds call=Aft,plugin=recvlink "),
            std::string::npos);
  for (const std::string& name :
       {std::string("metrics.prom"), std::string("metrics.prom.lock"), std::string("runs.jsonl")}) {
    EXPECT_TRUE(FileExists(dir_.File(name))) << name;
  }
  EXPECT_EQ(system(("ls " + ShellQuote(dir_.path()) + " | grep -q '\\.tmp$'").c_str()) == 0, false)
      << "a temporary file was left";
}

INSTANTIATE_TEST_SUITE_P(Engines, RunRecordTest, ::testing::ValuesIn(kAllEngines), EngineParamName);

}  // namespace
}  // namespace palvo::testing
