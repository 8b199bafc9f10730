// The receiving plug-in on a real three-node Galera cluster
// (scripts/galera-test-cluster, nodes PALVO_TEST_GALERA_NODES): runs through
// two nodes at once, the lease of a run that died, a node killed in the
// middle of a pass and a node cut off from the others. The tests run in
// order in one process: the last ones break nodes, and the very last starts
// the cluster anew.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/odbc/odbc_database.h"
#include "core/platform/process.h"
#include "core/report.h"
#include "receiving/export/export_processor.h"
#include "receiving/import/import_passes.h"
#include "receiving/import/import_processor.h"
#include "receiving/store/receiving_run_lock.h"
#include "receiving/store/receiving_session.h"
#include "tests/export/receipt_rows.h"
#include "tests/host/run_conduit.h"
#include "tests/support/capture_sink.h"
#include "tests/support/engine.h"
#include "tests/support/settings_file.h"
#include "tests/support/temp_dir.h"

namespace palvo::testing {
namespace {

constexpr int kVendors = 3000;  // three blocks
constexpr int kHeaders = 2000;  // two marking statements

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) {
    throw std::runtime_error(std::string(name) +
                             " is not set: source scripts/mariadb-test-env.sh first");
  }
  return value;
}

// "address:port" of node 1, 2 or 3.
std::string NodeServer(int node) {
  std::istringstream nodes(Env("PALVO_TEST_GALERA_NODES"));
  std::string address;
  for (int n = 1; n <= node; ++n) nodes >> address;
  return address + ":" + Env("PALVO_TEST_GALERA_CLIENT_PORT");
}

// Runs scripts/galera-test-cluster with `arguments`; fails the test when it
// fails.
void Cluster(const std::string& arguments) {
  const std::string command =
      std::string(PALVO_SOURCE_DIR) + "/scripts/galera-test-cluster " + arguments + " >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

std::string ConnectString(int node, const std::string& database) {
  const ServerAddress address = SplitServerValue(NodeServer(node));
  std::string text = "Driver={" + Env("PALVO_TEST_MYSQL_DRIVER") + "};Server=" + address.host +
                     ";Port=" + address.port;
  if (!database.empty()) text += ";Database=" + database;
  return text + ";UID=" + Env("PALVO_TEST_MYSQL_UID") +
         ";PWD=" + QuoteConnectValue(Env("PALVO_TEST_MYSQL_PWD"));
}

// A fresh receiving store on the cluster, made through node 1 and dropped
// at the end.
class ClusterStore {
 public:
  ClusterStore() : name_("palvo_c_" + std::to_string(ProcessId()) + "_" + std::to_string(next_++)) {
    OdbcDatabase admin;
    if (!admin.Open(ConnectString(1, ""))) throw std::runtime_error("login to node 1 refused");
    admin.ExecuteSql("CREATE DATABASE `" + name_ + "`");
    OdbcDatabase store;
    if (!store.Open(ConnectString(1, name_))) throw std::runtime_error("login to node 1 refused");
    ApplySchema(store, std::string(PALVO_SOURCE_DIR) + "/schema/receiving.mariadb.sql");
  }
  ~ClusterStore() {
    for (int node = 1; node <= 3; ++node) {
      try {
        OdbcDatabase admin;
        if (admin.Open(ConnectString(node, ""))) {
          admin.ExecuteSql("DROP DATABASE IF EXISTS `" + name_ + "`");
          return;
        }
      } catch (const DbError&) {
        // The next node, when this one is down or cut off.
      }
    }
  }
  ClusterStore(const ClusterStore&) = delete;
  ClusterStore& operator=(const ClusterStore&) = delete;

  // The settings of a run through `node`, with its own files.
  std::map<std::string, std::string> Settings(int node, const std::string& import_file,
                                              const std::string& export_file) const {
    return {{"DBType", "MySQL"},
            {"MySQL_Driver", Env("PALVO_TEST_MYSQL_DRIVER")},
            {"MySQL_Server", NodeServer(node)},
            {"MySQL_DB", name_},
            {"MySQL_UID", Env("PALVO_TEST_MYSQL_UID")},
            {"MySQL_PWD", Env("PALVO_TEST_MYSQL_PWD")},
            {"ForeAftDll", "recvlink.so"},
            {"ForeAftImportFile", import_file},
            {"ForeAftExportFile", export_file}};
  }

  // One statement through `node`.
  void Exec(int node, const std::string& sql) {
    OdbcDatabase session;
    ASSERT_TRUE(session.Open(ConnectString(node, name_)));
    session.ExecuteSql(sql);
  }
  // The one value of a query through `node`; the node waits until it has
  // applied every write the cluster committed before the query.
  std::string Value(int node, const std::string& sql) {
    OdbcDatabase session;
    if (!session.Open(ConnectString(node, name_))) return "login refused";
    session.ExecuteSql("SET SESSION wsrep_sync_wait = 1");
    OdbcHandle statement = session.NewStatement();
    std::string text = sql;
    CheckOdbc(SQLExecDirect(statement.get(), reinterpret_cast<SQLCHAR*>(text.data()),
                            static_cast<SQLINTEGER>(text.size())),
              SQL_HANDLE_STMT, statement.get());
    if (SQLFetch(statement.get()) != SQL_SUCCESS) return "no row";
    char buffer[512] = {};
    SQLLEN length = 0;
    CheckOdbc(SQLGetData(statement.get(), 1, SQL_C_CHAR, buffer, sizeof buffer, &length),
              SQL_HANDLE_STMT, statement.get());
    return length == SQL_NULL_DATA ? "NULL" : buffer;
  }

  const std::string& name() const { return name_; }

 private:
  static inline int next_ = 0;
  std::string name_;
};

// A run in a process of its own, through the settings it is given.
struct RunSpec {
  std::map<std::string, std::string> settings;
  std::function<Status()> pass;
  bool locked = true;  // as Fore and Aft run it: after the store's run lock
};

// A run's outcome: its status, its report, and when its pass began and
// ended (steady clock, in ns; 0 when it did not begin).
struct RunOutcome {
  int status = 0;
  std::string report;
  long long began = 0;
  long long ended = 0;
};

long long SteadyNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The passes of two runs did not overlap in time.
bool OneAfterTheOther(const RunOutcome& first, const RunOutcome& second) {
  return first.ended <= second.began || second.ended <= first.began;
}

class GaleraClusterTest : public ::testing::Test {
 protected:
  // Starts every run at once, each in its own process, and waits for them.
  std::vector<RunOutcome> RunAtOnce(const std::vector<RunSpec>& runs) {
    int start[2];
    EXPECT_EQ(pipe(start), 0);
    std::vector<pid_t> pids;
    std::vector<std::string> reports;
    ++calls_;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      const std::string run = "run" + std::to_string(calls_) + "." + std::to_string(i);
      reports.push_back(dir_.File(run + ".log"));
      const std::string settings = dir_.File(run + ".reg");
      WriteFile(settings, SettingsText(runs[i].settings));
      chmod(settings.c_str(), 0600);
      const pid_t pid = fork();
      if (pid == 0) {
        close(start[1]);
        char byte;
        [[maybe_unused]] const ssize_t ignored = read(start[0], &byte, 1);
        setenv("PALVO_REGISTRY", settings.c_str(), 1);
        setenv("PALVO_REPORT", reports[i].c_str(), 1);
        Status result;
        {
          StandardReportSink sink("recvlink");
          ScopedReportSink scope(sink);
          ReceivingRunLock lock;
          result = runs[i].locked ? lock.Take(std::chrono::seconds(60)) : status::kOk;
          if (result == status::kOk) {
            const long long began = SteadyNow();
            result = runs[i].pass();
            WriteFile(reports[i] + ".span",
                      std::to_string(began) + " " + std::to_string(SteadyNow()));
          }
        }
        _exit(static_cast<std::uint8_t>(result));
      }
      pids.push_back(pid);
    }
    close(start[1]);
    close(start[0]);
    std::vector<RunOutcome> outcomes;
    for (std::size_t i = 0; i < pids.size(); ++i) {
      int wait_status = 0;
      waitpid(pids[i], &wait_status, 0);
      RunOutcome outcome;
      outcome.status =
          WIFEXITED(wait_status) ? static_cast<std::int8_t>(WEXITSTATUS(wait_status)) : 999;
      outcome.report = FileExists(reports[i]) ? ReadFile(reports[i]) : "";
      if (FileExists(reports[i] + ".span")) {
        std::istringstream span(ReadFile(reports[i] + ".span"));
        span >> outcome.began >> outcome.ended;
      }
      outcomes.push_back(outcome);
    }
    return outcomes;
  }

  static Status Fore() {
    ImportProcessor processor;
    return RunImportPasses(processor);
  }
  static Status Aft() { return ExportProcessor().Export(); }
  // An export pass that, once its file is written, waits (up to 10 s) for
  // the other pass to get there too before it marks: both have read the
  // same receipts.
  std::function<Status()> AftMeeting(int mine, int other) {
    const std::string here = dir_.File("written" + std::to_string(mine));
    const std::string there = dir_.File("written" + std::to_string(other));
    return [here, there] {
      ExportProcessor processor;
      processor.SetBeforeMarking([&](OdbcDatabase&) {
        WriteFile(here, "");
        for (int tries = 0; tries < 1000 && !FileExists(there); ++tries) {
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
      });
      return processor.Export();
    };
  }

  std::string VendorFile() const {
    std::string file;
    for (int code = 1; code <= kVendors; ++code) {
      file += "VND|V" + std::to_string(code) + "|Vendor " + std::to_string(code) + "\r\n";
    }
    return file;
  }

  void AddHeaders() {
    std::string insert =
        "INSERT INTO header002 (ModuleCode, Version, Status, Type, UniqueID, VendorID) VALUES ";
    for (int id = 1; id <= kHeaders; ++id) {
      insert += (id > 1 ? ",(2,1,0,0," : "(2,1,0,0,") + std::to_string(id) + ",0)";
    }
    store_.Exec(1, insert);
    // Every node has applied them before a pass reads through it.
    for (int node = 2; node <= 3; ++node) {
      ASSERT_EQ(store_.Value(node, "SELECT COUNT(*) FROM header002"), std::to_string(kHeaders));
    }
  }

  // The header keys of an export file, in order.
  std::vector<std::string> Receipts(const std::string& path) {
    std::vector<std::string> keys;
    if (!FileExists(path)) return keys;
    for (const std::string& record : SplitRecords(ReadFile(path)))
      keys.push_back(RecordKey(record));
    return keys;
  }

  // The vendor pass's counts in a run's report: added, changed, up to date.
  static std::vector<int> VendorCounts(const std::string& report) {
    static const std::regex summary(
        "vendor import of [^:]*: lines read (\\d+), added (\\d+), changed (\\d+), up to date "
        "(\\d+)");
    std::smatch match;
    if (!std::regex_search(report, match, summary)) return {};
    return {std::stoi(match[1]), std::stoi(match[2]), std::stoi(match[3]), std::stoi(match[4])};
  }

  void ExpectEveryVendorOnce(int node) {
    EXPECT_EQ(store_.Value(node, "SELECT COUNT(*) FROM vendor"), std::to_string(kVendors));
    EXPECT_EQ(store_.Value(node, "SELECT COUNT(DISTINCT ID) FROM vendor"),
              std::to_string(kVendors));
    EXPECT_EQ(store_.Value(node, "SELECT Descr FROM vendor WHERE ID = 'V2999'"), "Vendor 2999");
  }

  // A node cut off is let back, and a cluster with a node killed is started
  // anew, also when the test stops early.
  void TearDown() override {
    if (!cut_node_.empty()) Cluster("heal " + cut_node_);
    if (killed_node_) Cluster("start");
  }

  ClusterStore store_;
  TempDir dir_;
  std::string cut_node_;
  bool killed_node_ = false;
  int calls_ = 0;  // of RunAtOnce, for the names of the runs' files
};

// Two Fore and then two Aft start at once through two nodes: the run lock
// holds across the cluster, so one run of each waits for the other. Every
// vendor is added once, by the first; every receipt goes to one file once.
TEST_F(GaleraClusterTest, TwoRunsThroughTwoNodesTakeTheStoreInTurn) {
  const std::string imports[] = {dir_.File("import1.txt"), dir_.File("import2.txt")};
  const std::string exports[] = {dir_.File("export1.txt"), dir_.File("export2.txt")};
  for (const std::string& path : imports) WriteFile(path, VendorFile());

  std::vector<RunOutcome> fore = RunAtOnce({{store_.Settings(1, imports[0], exports[0]), Fore},
                                            {store_.Settings(2, imports[1], exports[1]), Fore}});
  ASSERT_EQ(fore.size(), 2u);
  for (const RunOutcome& run : fore) EXPECT_EQ(run.status, 0) << run.report;
  EXPECT_TRUE(OneAfterTheOther(fore[0], fore[1]));
  const std::multiset<std::vector<int>> counts = {VendorCounts(fore[0].report),
                                                  VendorCounts(fore[1].report)};
  // The run that waited finds every vendor up to date.
  EXPECT_EQ(counts, (std::multiset<std::vector<int>>{{kVendors, kVendors, 0, 0},
                                                     {kVendors, 0, 0, kVendors}}))
      << fore[0].report << fore[1].report;
  ExpectEveryVendorOnce(3);
  EXPECT_FALSE(FileExists(imports[0]));
  EXPECT_FALSE(FileExists(imports[1]));

  AddHeaders();
  std::vector<RunOutcome> aft = RunAtOnce({{store_.Settings(1, imports[0], exports[0]), Aft},
                                           {store_.Settings(2, imports[1], exports[1]), Aft}});
  for (const RunOutcome& run : aft) EXPECT_EQ(run.status, 0) << run.report;
  EXPECT_TRUE(OneAfterTheOther(aft[0], aft[1]));
  const std::multiset<std::size_t> sizes = {Receipts(exports[0]).size(),
                                            Receipts(exports[1]).size()};
  EXPECT_EQ(sizes, (std::multiset<std::size_t>{0, kHeaders}));
  EXPECT_EQ(store_.Value(3, "SELECT COUNT(*) FROM header002 WHERE Status = 1"),
            std::to_string(kHeaders));
  // The lease is given up at the end of each run.
  EXPECT_EQ(store_.Value(3, "SELECT COUNT(*) FROM palvo_run_lock WHERE Holder IS NOT NULL"), "0");
}

// Passes through two nodes at once without the run lock (as runs that go on
// without it): the nodes certify their writes against each other, and the
// conflicts are written again. Every vendor is added once and counted once;
// every receipt is in one file once, and a pass whose receipts the other
// exported says so and leaves them out of its file.
TEST_F(GaleraClusterTest, PassesWithoutTheLockLeaveEveryRowAndReceiptOnce) {
  const std::string imports[] = {dir_.File("import1.txt"), dir_.File("import2.txt")};
  const std::string exports[] = {dir_.File("export1.txt"), dir_.File("export2.txt"),
                                 dir_.File("export3.txt")};
  for (const std::string& path : imports) WriteFile(path, VendorFile());

  std::vector<RunOutcome> fore =
      RunAtOnce({{store_.Settings(1, imports[0], exports[0]), Fore, false},
                 {store_.Settings(2, imports[1], exports[1]), Fore, false}});
  ASSERT_EQ(fore.size(), 2u);
  for (const RunOutcome& run : fore) EXPECT_EQ(run.status, 0) << run.report;
  const std::vector<int> first = VendorCounts(fore[0].report);
  const std::vector<int> second = VendorCounts(fore[1].report);
  ASSERT_EQ(first.size(), 4u) << fore[0].report;
  ASSERT_EQ(second.size(), 4u) << fore[1].report;
  // Each vendor added by one pass only, and each line counted once a pass.
  EXPECT_EQ(first[1] + second[1], kVendors) << fore[0].report << fore[1].report;
  EXPECT_EQ(first[1] + first[2] + first[3], kVendors) << fore[0].report;
  EXPECT_EQ(second[1] + second[2] + second[3], kVendors) << fore[1].report;
  ExpectEveryVendorOnce(3);

  AddHeaders();
  std::vector<RunOutcome> aft =
      RunAtOnce({{store_.Settings(1, imports[0], exports[0]), AftMeeting(0, 1), false},
                 {store_.Settings(2, imports[1], exports[1]), AftMeeting(1, 0), false}});
  // Both wrote every receipt; the marking of one was certified first, and
  // the other's claims none: it takes its records out again and says so.
  const std::multiset<int> statuses = {aft[0].status, aft[1].status};
  EXPECT_EQ(statuses, (std::multiset<int>{0, -5})) << aft[0].report << aft[1].report;
  const RunOutcome& loser = aft[0].status == -5 ? aft[0] : aft[1];
  EXPECT_NE(loser.report.find("2000 of the 2000 headers this pass wrote were exported by another "
                              "run meanwhile, which marked them (UniqueID 1,2,3,"),
            std::string::npos)
      << loser.report;
  EXPECT_EQ(loser.report.find("failed after it was committed"), std::string::npos) << loser.report;
  // A third pass writes what the two left, if anything.
  std::vector<RunOutcome> rest = RunAtOnce({{store_.Settings(3, imports[0], exports[2]), Aft}});
  EXPECT_EQ(rest[0].status, 0) << rest[0].report;
  std::multiset<std::string> receipts;
  for (const std::string& path : exports) {
    for (const std::string& key : Receipts(path)) receipts.insert(key);
  }
  EXPECT_EQ(receipts.size(), static_cast<std::size_t>(kHeaders));
  EXPECT_EQ(std::set<std::string>(receipts.begin(), receipts.end()).size(),
            static_cast<std::size_t>(kHeaders));
  EXPECT_EQ(store_.Value(3, "SELECT COUNT(*) FROM header002 WHERE Status = 1"),
            std::to_string(kHeaders));
}

// A run killed while it holds the store leaves its lease: a run through
// another node waits for it and names the holder, until the lease expires.
TEST_F(GaleraClusterTest, LeaseOfAKilledRunHoldsUntilItExpires) {
  const std::string import_file = dir_.File("import.txt");
  const std::string export_file = dir_.File("export.txt");
  int taken[2];
  ASSERT_EQ(pipe(taken), 0);
  const std::string settings = dir_.File("killed.reg");
  WriteFile(settings, SettingsText(store_.Settings(1, import_file, export_file)));
  chmod(settings.c_str(), 0600);
  const pid_t killed = fork();
  if (killed == 0) {
    close(taken[0]);
    setenv("PALVO_REGISTRY", settings.c_str(), 1);
    ReceivingRunLock lock;
    const char byte = lock.Take(std::chrono::seconds(0)) == status::kOk ? 'y' : 'n';
    [[maybe_unused]] const ssize_t ignored = write(taken[1], &byte, 1);
    pause();
    _exit(0);
  }
  close(taken[1]);
  char byte = 0;
  ASSERT_EQ(read(taken[0], &byte, 1), 1);
  close(taken[0]);
  kill(killed, SIGKILL);
  waitpid(killed, nullptr, 0);
  ASSERT_EQ(byte, 'y');

  SettingsFile through_node2(store_.Settings(2, import_file, export_file));
  {
    CaptureSink sink;
    ReceivingRunLock lock;
    EXPECT_EQ(lock.Take(std::chrono::milliseconds(500)), status::kOpenSession);
    ASSERT_EQ(sink.notes.size(), 1u);
    EXPECT_NE(sink.notes[0].find("another run holds the store " + store_.name() + " on " +
                                 NodeServer(2) + " (held by process " + std::to_string(killed) +
                                 " on " + HostName() + " since "),
              std::string::npos)
        << sink.notes[0];
    EXPECT_NE(sink.notes[0].find(", its lease ending "), std::string::npos) << sink.notes[0];
  }
  // As ten minutes later.
  store_.Exec(3, "UPDATE palvo_run_lock SET Expires = NOW() - INTERVAL 1 SECOND");
  {
    CaptureSink sink;
    ReceivingRunLock lock;
    EXPECT_EQ(lock.Take(std::chrono::milliseconds(500)), status::kOk);
    EXPECT_EQ(sink.notes, std::vector<std::string>{});
    EXPECT_EQ(store_.Value(3, "SELECT Process FROM palvo_run_lock WHERE Holder IS NOT NULL"),
              std::to_string(ProcessId()));
  }
  EXPECT_EQ(store_.Value(3, "SELECT COUNT(*) FROM palvo_run_lock WHERE Holder IS NOT NULL"), "0");
}

// conduit check through a node says that the run lock is a lease in
// palvo_run_lock, and fails when the store lacks that table.
TEST_F(GaleraClusterTest, CheckThroughANodeLooksForTheLeaseTable) {
  TempDir scratch;
  const std::string settings = dir_.File("check.reg");
  WriteFile(settings,
            SettingsText(store_.Settings(2, dir_.File("import.txt"), dir_.File("export.txt"))));
  chmod(settings.c_str(), 0600);
  const auto check = [&] {
    return RunConduit(CONDUIT_BINARY, {"check"}, {{"PALVO_REGISTRY", settings}}, dir_.path(),
                      scratch.path());
  };
  Outcome whole = check();
  EXPECT_NE(whole.out.find("ok      run lock: a lease in palvo_run_lock, which holds across the "
                           "nodes of the Galera cluster"),
            std::string::npos)
      << whole.out;
  store_.Exec(1, "DROP TABLE palvo_run_lock");
  Outcome without = check();
  EXPECT_EQ(without.exit_status, 1);
  EXPECT_NE(without.out.find("FAILED  run lock: the store is on a Galera cluster node, where the "
                             "run lock is a lease in the table palvo_run_lock, which cannot be "
                             "read ("),
            std::string::npos)
      << without.out;
}

// A node cut off from the others is up and not ready: Fore and Aft through
// it stop at the open with -2 and a note that names the node and its state,
// before a file is touched.
TEST_F(GaleraClusterTest, NodeCutOffRefusesTheRunsAtTheOpen) {
  const std::string import_file = dir_.File("import.txt");
  const std::string export_file = dir_.File("export.txt");
  WriteFile(import_file, VendorFile());
  cut_node_ = "2";
  Cluster("cut 2");
  std::vector<RunOutcome> runs = RunAtOnce({{store_.Settings(2, import_file, export_file), Fore}});
  std::vector<RunOutcome> afts = RunAtOnce({{store_.Settings(2, import_file, export_file), Aft}});
  Cluster("heal 2");
  cut_node_.clear();
  runs.push_back(afts[0]);
  for (const RunOutcome& run : runs) {
    EXPECT_EQ(run.status, -2) << run.report;
    EXPECT_NE(run.report.find("note: the server " + NodeServer(2) +
                              " is a cluster node that is not ready ("),
              std::string::npos)
        << run.report;
    EXPECT_NE(run.report.find("wsrep_cluster_status is non-Primary"), std::string::npos)
        << run.report;
  }
  EXPECT_FALSE(FileExists(export_file));
  EXPECT_TRUE(FileExists(import_file));
  EXPECT_EQ(store_.Value(1, "SELECT COUNT(*) FROM vendor"), "0");
}

// The node of a run is killed in the middle of its pass: the pass fails,
// the file stays, and the lease the run could not give up holds the store
// until the operator clears it (or it expires). The run through another
// node then writes every row once. The cluster is started anew after it.
TEST_F(GaleraClusterTest, NodeKilledInThePassIsRunAgainThroughAnother) {
  const std::string import_file = dir_.File("import.txt");
  const std::string export_file = dir_.File("export.txt");
  WriteFile(import_file, VendorFile());
  {
    SettingsFile through_node3(store_.Settings(3, import_file, export_file));
    CaptureSink sink;
    ReceivingRunLock lock;
    ASSERT_EQ(lock.Take(std::chrono::seconds(0)), status::kOk);
    ImportProcessor processor;
    bool killed = false;
    processor.SetBeforeFlag([&](OdbcDatabase&) {
      if (std::exchange(killed, true)) return;
      killed_node_ = true;
      Cluster("kill 3");
    });
    EXPECT_NE(RunImportPasses(processor), status::kOk);
    EXPECT_TRUE(killed);
  }
  EXPECT_TRUE(FileExists(import_file));

  SettingsFile through_node1(store_.Settings(1, import_file, export_file));
  {
    CaptureSink sink;
    ReceivingRunLock lock;
    EXPECT_EQ(lock.Take(std::chrono::milliseconds(500)), status::kOpenSession);
    ASSERT_EQ(sink.notes.size(), 1u);
    EXPECT_NE(sink.notes[0].find("(held by process " + std::to_string(ProcessId()) + " on "),
              std::string::npos)
        << sink.notes[0];
  }
  // What the README tells the operator to do when the holder is known dead.
  store_.Exec(1, "UPDATE palvo_run_lock SET Holder = NULL WHERE Name = '" +
                     ReceivingRunLock::LockName(store_.name()) + "'");
  std::vector<RunOutcome> rerun = RunAtOnce({{store_.Settings(1, import_file, export_file), Fore}});
  EXPECT_EQ(rerun[0].status, 0) << rerun[0].report;
  ExpectEveryVendorOnce(2);
  EXPECT_FALSE(FileExists(import_file));
}

}  // namespace
}  // namespace palvo::testing
