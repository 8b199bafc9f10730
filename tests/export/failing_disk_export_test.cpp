// The receiving export on a disk that fails under its SQLite store while the
// pass marks the headers it wrote. The pass fails; whatever it leaves, the
// next pass on a sound disk ends with every receipt in the file exactly once
// and every header marked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "receiving/export/export_processor.h"
#include "tests/export/receipt_rows.h"
#include "tests/support/capture_sink.h"
#include "tests/support/engine.h"
#include "tests/support/failing_disk.h"
#include "tests/support/settings_file.h"
#include "tests/support/temp_dir.h"

namespace palvo::testing {
namespace {

using Strings = std::vector<std::string>;

constexpr int kHeaders = 3;
constexpr int kLines = 2;    // per header
constexpr int kDetails = 2;  // per line

// The keys of every receipt record, in the order a pass writes them.
Strings AllRecords() {
  Strings keys;
  for (int h = 1; h <= kHeaders; ++h) {
    keys.push_back("HDR " + std::to_string(h));
    for (int l = 1; l <= kLines; ++l) {
      keys.push_back("LIN " + std::to_string(h) + "/" + std::to_string(l));
      for (int d = 1; d <= kDetails; ++d) {
        keys.push_back("DET " + std::to_string(h) + "/" + std::to_string(l) + "/" +
                       std::to_string(d));
      }
    }
  }
  return keys;
}

std::map<std::string, std::string> SettingsFor(const TestStore& store,
                                               const std::string& import_path,
                                               const std::string& export_path) {
  std::map<std::string, std::string> values = store.Settings();
  values["ForeAftDll"] = "recvlink.so";
  values["ForeAftImportFile"] = import_path;
  values["ForeAftExportFile"] = export_path;
  return values;
}

// A fresh SQLite store with unexported receipts, an empty export file and
// the settings that name both.
struct ExportRun {
  TestStore store{Engine::kSQLite};
  TempDir dir;
  std::string export_path = dir.File("receipts.txt");
  std::string pending_path = export_path + ".pending";
  SettingsFile settings{SettingsFor(store, dir.File("import.txt"), export_path)};
  CaptureSink sink;

  ExportRun() {
    AddReferenceRows(store);
    for (int h = 1; h <= kHeaders; ++h) {
      AddHeader(store, h);
      for (int l = 1; l <= kLines; ++l) {
        AddLine(store, h, l);
        for (int d = 1; d <= kDetails; ++d) AddDetail(store, h, l, d);
      }
    }
    WriteFile(export_path, "");
  }

  // A pass on a disk that fails as given from the pass's start; the pass
  // makes no write before its marking, which the hook checks.
  Status ExportOnFailingDisk(FailingDisk::Call call, int first_failing, bool for_good,
                             FailingDisk::Error error, int& failures) {
    FailingDisk disk(call, first_failing, for_good, error);
    ExportProcessor processor;
    processor.SetBeforeMarking([&](OdbcDatabase&) { EXPECT_EQ(disk.failures(), 0); });
    const Status status = processor.Export();
    failures = disk.failures();
    return status;
  }

  Status Export() {
    ExportProcessor processor;
    return processor.Export();
  }

  Strings Records() {
    Strings keys;
    for (const std::string& record : SplitRecords(ReadFile(export_path))) {
      keys.push_back(RecordKey(record));
    }
    return keys;
  }

  // After a pass on a sound disk: each receipt once, every header marked,
  // no record of an earlier pass left.
  void ExpectEveryReceiptOnceAndMarked() {
    EXPECT_EQ(Records(), AllRecords());
    for (int h = 1; h <= kHeaders; ++h) EXPECT_EQ(HeaderStatus(store, h), "1") << h;
    EXPECT_FALSE(FileExists(pending_path));
  }

  bool HasNote(const std::string& prefix) const {
    for (const std::string& line : sink.lines) {
      if (line.rfind("note: " + prefix, 0) == 0) return true;
    }
    return false;
  }
};

// From the marking on, the disk fails for good. Where the commit had begun
// to write the database, the store cannot be read until a sound disk rolls
// it back: the pass cannot tell whether its headers are marked, so their
// records stay beside a record of the pass. Where nothing reached the
// database, the marking reads as not done and the records are cut off.
struct ForGoodCase {
  const char* name;
  FailingDisk::Call call;
  FailingDisk::Error error;
  bool records_stay;
};
void PrintTo(const ForGoodCase& c, std::ostream* os) { *os << c.name; }

class DiskFailingForGoodAtTheMarking : public ::testing::TestWithParam<ForGoodCase> {};

TEST_P(DiskFailingForGoodAtTheMarking, FailsAndTheNextPassWritesEachReceiptOnce) {
  const ForGoodCase& c = GetParam();
  // Between the passes the business system may take the file away.
  for (const bool collected : {false, true}) {
    SCOPED_TRACE(collected ? "file collected between the passes" : "file left as it was");
    ExportRun run;
    int failures = 0;

    EXPECT_EQ(run.ExportOnFailingDisk(c.call, 0, true, c.error, failures), -5);

    EXPECT_GT(failures, 0);
    if (c.records_stay) {
      EXPECT_EQ(run.Records(), AllRecords());
      EXPECT_TRUE(FileExists(run.pending_path));
      EXPECT_TRUE(run.HasNote("whether the exported headers were marked cannot be read"));
    } else {
      EXPECT_EQ(ReadFile(run.export_path), "");
      EXPECT_FALSE(FileExists(run.pending_path));
    }
    const std::string taken_away = run.dir.File("collected.txt");
    if (collected) {
      ASSERT_EQ(std::rename(run.export_path.c_str(), taken_away.c_str()), 0);
    }

    run.sink.lines.clear();
    EXPECT_EQ(run.Export(), 0);
    if (collected) {
      // Each receipt is in one of the two files, once.
      Strings both = run.Records();
      if (FileExists(taken_away)) {
        for (const std::string& record : SplitRecords(ReadFile(taken_away))) {
          both.push_back(RecordKey(record));
        }
      }
      Strings expected = AllRecords();
      std::sort(both.begin(), both.end());
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(both, expected);
      for (int h = 1; h <= kHeaders; ++h) EXPECT_EQ(HeaderStatus(run.store, h), "1") << h;
      EXPECT_FALSE(FileExists(run.pending_path));
    } else {
      run.ExpectEveryReceiptOnceAndMarked();
    }
    if (c.records_stay) {
      EXPECT_TRUE(run.HasNote("an earlier pass wrote the records of 3 headers to " +
                              run.export_path +
                              " without knowing whether they were marked: 0 read as marked, 3 "
                              "were marked now; none is written again"));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DiskFailingForGoodAtTheMarking,
    ::testing::Values(ForGoodCase{"DatabaseWrite", FailingDisk::Call::kDatabaseWrite,
                                  FailingDisk::Error::kIoError, true},
                      ForGoodCase{"DatabaseFull", FailingDisk::Call::kDatabaseWrite,
                                  FailingDisk::Error::kDiskFull, true},
                      ForGoodCase{"JournalWrite", FailingDisk::Call::kJournalWrite,
                                  FailingDisk::Error::kIoError, false},
                      ForGoodCase{"Sync", FailingDisk::Call::kSync, FailingDisk::Error::kIoError,
                                  false}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The disk fails at every point of the marking, once or from then on. The
// pass fails and leaves either its records with a record of the pass, or the
// file as it was; or it reads its marking back as done and succeeds. After
// the next pass on a sound disk each receipt is in the file once.

class DiskFailingDuringTheMarking : public ::testing::TestWithParam<DiskFault> {};

TEST_P(DiskFailingDuringTheMarking, TheNextPassLeavesEachReceiptOnceAndMarked) {
  const DiskFault& c = GetParam();
  int points_that_failed = 0;
  for (int point = 0;; ++point) {
    SCOPED_TRACE("fault at call " + std::to_string(point));
    ExportRun run;
    int failures = 0;
    const Status status = run.ExportOnFailingDisk(c.call, point, c.for_good, c.error, failures);
    if (failures == 0) {
      EXPECT_EQ(status, 0);  // the marking made fewer calls than `point`
      run.ExpectEveryReceiptOnceAndMarked();
      break;
    }
    ++points_that_failed;
    if (status == 0) {
      EXPECT_TRUE(run.HasNote("the marking of the exported headers failed after it was committed"));
      run.ExpectEveryReceiptOnceAndMarked();
    } else {
      EXPECT_EQ(status, -5);
      if (FileExists(run.pending_path)) {
        EXPECT_EQ(run.Records(), AllRecords());
      } else {
        EXPECT_EQ(ReadFile(run.export_path), "");
      }
    }

    run.sink.lines.clear();
    EXPECT_EQ(run.Export(), 0);
    run.ExpectEveryReceiptOnceAndMarked();
  }
  EXPECT_GT(points_that_failed, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DiskFailingDuringTheMarking,
    ::testing::Values(
        DiskFault{"DatabaseWriteOnce", FailingDisk::Call::kDatabaseWrite, false,
                  FailingDisk::Error::kIoError},
        DiskFault{"DatabaseWriteForGood", FailingDisk::Call::kDatabaseWrite, true,
                  FailingDisk::Error::kIoError},
        DiskFault{"JournalWriteOnce", FailingDisk::Call::kJournalWrite, false,
                  FailingDisk::Error::kIoError},
        DiskFault{"JournalWriteForGood", FailingDisk::Call::kJournalWrite, true,
                  FailingDisk::Error::kIoError},
        DiskFault{"DiskFullOnce", FailingDisk::Call::kJournalWrite, false,
                  FailingDisk::Error::kDiskFull},
        DiskFault{"DiskFullForGood", FailingDisk::Call::kJournalWrite, true,
                  FailingDisk::Error::kDiskFull},
        DiskFault{"SyncOnce", FailingDisk::Call::kSync, false, FailingDisk::Error::kIoError},
        DiskFault{"SyncForGood", FailingDisk::Call::kSync, true, FailingDisk::Error::kIoError}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace palvo::testing
