// The receiving import on a disk that fails under its SQLite store: at a
// write of the database, a write of its journal or a sync, once or from then
// on, at every point of a run. The SQLite3 driver's connections go through
// the failing disk, as it loads the same engine into the process. A failed
// write is a failed pass that keeps the import file, and a run on a sound
// disk afterwards leaves the store exactly as one clean run does; or, for a
// fault that comes once inside a block, the block is written again record
// by record, the run completes, and a note says that the store failed once.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "tests/import/import_fixture.h"
#include "tests/support/failing_disk.h"

namespace palvo::testing {
namespace {

// One known row of each kind and a class, each row with change rows for
// two hand-helds, and change rows waiting for the keys the new rows get.
const char* const kKnownRows[] = {
    "insert into config (UniqueID, ConfigID, ElementText) values (1, 259, 'HW')",
    "insert into vendor (UniqueID, ID, Status, Descr) values (5, 'V1', 0, 'Old vendor')",
    "insert into item (UniqueID, ID, Descr, UM, UMMult) values (3, 'A100/EA', 'Old widget', "
    "'EA', 1)",
    "insert into vendoritem (UniqueID, VendorID, ID, ItemID, Status, Descr) values (9, 0, 'U1', "
    "3, 0, 'CS')",
    "insert into customer (UniqueID, ID, Status, Descr) values (4, 'C1', 0, 'Old customer')",
    "insert into customeritem (UniqueID, CustomerID, ID, ItemID, Status, Descr) values (8, 4, "
    "'OLD', 3, 0, 'EA')",
};

struct ChangeRows {
  const char* table;
  int known;  // the known row's key
  int next;   // the key the database gives the new row
};
const ChangeRows kChangeRows[] = {
    {"hhmodvendor", 5, 6},   {"hhmoditem", 3, 4},         {"hhmodvendoritem", 9, 10},
    {"hhmodcustomer", 4, 5}, {"hhmodcustomeritem", 8, 9},
};

// Each known row changed and one new row of each kind.
const char kImportFile[] =
    "VND|V1|Vendor renamed\r\n"
    "VND|V2|New vendor\r\n"
    "PRD|A100|Widget renamed||EA|1||HW\r\n"
    "PRD|B200|Gadget||EA|1||HW\r\n"
    "UPC|A100|U1|1|EA\r\n"
    "UPC|B200|U2|1|EA\r\n"
    "CUS|C1|Customer renamed\r\n"
    "CUS|C2|New customer\r\n"
    "XRF|C1|A100|X1|EA\r\n"
    "XRF|C2|B200|X2|EA\r\n";

// A fresh store holding the known rows, the import file and the settings
// that name both.
struct ImportRun {
  TestStore store{Engine::kSQLite};
  TempDir dir;
  std::string import_path = dir.File("import.txt");
  SettingsFile settings{ImportSettings(store, import_path)};
  CaptureSink sink;

  ImportRun() {
    for (const char* sql : kKnownRows) store.Exec(sql);
    for (const ChangeRows& c : kChangeRows) {
      for (const int pcuid : {c.known, c.next}) {
        for (const int handheld : {1, 2}) {
          store.Exec(std::string("insert into ") + c.table +
                     " (HandHeldID, PCUID, HHUID, ModiAttrib, DelAttrib, ArcAttrib) values (" +
                     std::to_string(handheld) + ", " + std::to_string(pcuid) + ", " +
                     std::to_string(pcuid * 10 + handheld) + ", 0, 0, 0)");
        }
      }
    }
    WriteFile(import_path, kImportFile);
  }

  Status Fore() {
    ImportProcessor processor;
    return RunImportPasses(processor);
  }

  // Every row of every table, each table's rows in order, the change
  // tables' flags and the keys the database hands out next among them.
  Rows Snapshot() {
    Rows all;
    for (const auto& table :
         store.Query("select name from sqlite_master where type = 'table' order by name")) {
      Rows rows = store.Query("select * from " + table[0]);
      std::sort(rows.begin(), rows.end());
      for (auto& row : rows) {
        row.insert(row.begin(), table[0]);
        all.push_back(std::move(row));
      }
    }
    return all;
  }
};

Rows CleanResult() {
  ImportRun run;
  EXPECT_EQ(run.Fore(), 0);
  EXPECT_EQ(run.sink.boxes, std::vector<std::string>{});
  // The run wrote and flagged a row of each kind, and added one.
  for (const ChangeRows& c : kChangeRows) {
    EXPECT_EQ(run.store.QueryValue(std::string("select count(*) from ") + c.table +
                                   " where ModiAttrib = 1 and PCUID = " + std::to_string(c.known)),
              "2")
        << c.table;
  }
  EXPECT_EQ(run.store.QueryValue("select count(*) from customeritem"), "2");
  return run.Snapshot();
}

// The summary of the pass that stopped counts as added only the rows that
// are in the store: a block or group whose commit failed adds none.
void ExpectStoppedPassCountsWhatIsStored(ImportRun& run) {
  const std::pair<const char*, const char*> kinds[] = {
      {"vendor import of ", "vendor"},
      {"item import of ", "item"},
      {"vendor item import of ", "vendoritem"},
      {"customer import of ", "customer"},
      {"customer item import of ", "customeritem"}};
  const std::regex added(", added (\\d+), ");
  for (const std::string& note : run.sink.notes) {
    if (note.find("; stopped before the end of the file") == std::string::npos) continue;
    for (const auto& [kind, table] : kinds) {
      std::smatch match;
      if (!note.starts_with(kind) || !std::regex_search(note, match, added)) continue;
      // One row of each kind was there before the run.
      EXPECT_EQ(std::stoi(match[1]) + 1,
                std::stoi(run.store.QueryValue(std::string("select count(*) from ") + table)))
          << note;
    }
  }
}

class FailingDiskImport : public ::testing::TestWithParam<DiskFault> {};

TEST_P(FailingDiskImport, FailsThePassKeepsTheFileAndTheNextRunCompletesIt) {
  const Rows clean = CleanResult();
  const DiskFault& fault = GetParam();
  int points_that_failed = 0;
  int points_replayed = 0;
  for (int point = 0;; ++point) {
    SCOPED_TRACE("fault at call " + std::to_string(point));
    ImportRun run;
    Status status = 0;
    int failures = 0;
    {
      FailingDisk disk(fault.call, point, fault.for_good, fault.error);
      status = run.Fore();
      failures = disk.failures();
    }
    if (failures == 0) {
      EXPECT_EQ(status, 0);  // the run made fewer calls than `point`
      break;
    }
    ++points_that_failed;
    if (status == 0) {
      // A fault that comes once, inside a block: the block was rolled back
      // and written again record by record, and one note says so.
      EXPECT_FALSE(fault.for_good);
      EXPECT_EQ(run.sink.boxes, std::vector<std::string>{});
      std::size_t replayed = 0;
      for (const std::string& note : run.sink.notes) {
        if (note.find(" records were written as one block (") != std::string::npos &&
            note.find("; the block was rolled back and written again record by record, without "
                      "a failure") != std::string::npos) {
          ++replayed;
        }
      }
      EXPECT_EQ(replayed, 1u) << ::testing::PrintToString(run.sink.notes);
      EXPECT_FALSE(FileExists(run.import_path));
      EXPECT_EQ(run.Snapshot(), clean);
      ++points_replayed;
      continue;
    }
    // The write step's status, after its boxes and the pass's own.
    EXPECT_EQ(status, -8) << "a run whose store failed under it";
    ASSERT_FALSE(run.sink.boxes.empty());
    EXPECT_TRUE(run.sink.boxes.back().starts_with("Caught Error from import->Process("))
        << run.sink.boxes.back();
    EXPECT_EQ(ReadFile(run.import_path), kImportFile);
    ExpectStoppedPassCountsWhatIsStored(run);

    run.sink.boxes.clear();
    EXPECT_EQ(run.Fore(), 0);
    EXPECT_EQ(run.sink.boxes, std::vector<std::string>{});
    EXPECT_FALSE(FileExists(run.import_path));
    EXPECT_EQ(run.Snapshot(), clean);
  }
  // The driver's connections went through the failing disk.
  EXPECT_GT(points_that_failed, 0);
  if (fault.call == FailingDisk::Call::kJournalWrite && !fault.for_good) {
    EXPECT_GT(points_replayed, 0) << "no block got past a fault that came once";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailingDiskImport,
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
        DiskFault{"DatabaseDiskFullOnce", FailingDisk::Call::kDatabaseWrite, false,
                  FailingDisk::Error::kDiskFull},
        DiskFault{"SyncOnce", FailingDisk::Call::kSync, false, FailingDisk::Error::kIoError},
        DiskFault{"SyncForGood", FailingDisk::Call::kSync, true, FailingDisk::Error::kIoError}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace palvo::testing
