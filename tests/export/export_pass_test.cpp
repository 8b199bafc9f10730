#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "receiving/export/export_processor.h"
#include "tests/export/receipt_rows.h"
#include "tests/support/capture_sink.h"
#include "tests/support/engine.h"
#include "tests/support/settings_file.h"
#include "tests/support/temp_dir.h"

namespace palvo::testing {
namespace {

std::string Left(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string Right(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// The boxes before the note that sums up a complete pass, which comes last;
// fails the test when there is no such note.
std::vector<std::string> BeforeSummary(const std::vector<std::string>& boxes) {
  if (boxes.empty() || boxes.back().rfind("note: export to ", 0) != 0) {
    ADD_FAILURE() << "no summary note at the end";
    return boxes;
  }
  return std::vector<std::string>(boxes.begin(), boxes.end() - 1);
}

class ExportPassTest : public ::testing::TestWithParam<Engine> {
 protected:
  ExportPassTest() : store_(GetParam()), settings_(SettingsWith(export_path_)) {}

  std::map<std::string, std::string> SettingsWith(const std::string& export_path) {
    std::map<std::string, std::string> values = store_.Settings();
    values["ForeAftDll"] = "recvlink.so";
    values["ForeAftImportFile"] = dir_.File("import.txt");
    values["ForeAftExportFile"] = export_path;
    return values;
  }

  Status RunExport() {
    ExportProcessor processor;
    return processor.Export();
  }

  std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (const std::string& record : SplitRecords(ReadFile(export_path_))) {
      keys.push_back(RecordKey(record));
    }
    return keys;
  }

  TestStore store_;
  TempDir dir_;
  std::string export_path_ = dir_.File("receipts.txt");
  SettingsFile settings_;
  CaptureSink capture_;
};

TEST_P(ExportPassTest, RecordsCarryTheStoredValuesAndLookedUpTexts) {
  AddReferenceRows(store_);
  AddHeader(store_, 1);
  AddLine(store_, 1, 1);
  AddDetail(store_, 1, 1, 1);

  ASSERT_EQ(RunExport(), 0);

  const std::vector<std::string> records = SplitRecords(ReadFile(export_path_));
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0],
            "HDR002001"
            "00000001" +
                Left("PO-1", 20) + Left("V-ACME", 12) + Left("JSMITH", 20) + Left("DOCK-A", 20) +
                Left("BAY-12", 20) +
                "000000012.35"
                "-00000001.50"
                "00000002"
                "00000005"
                "000000001.01"
                "000000002.00"
                "20240305070809"
                "20240305174500");
  EXPECT_EQ(records[1],
            "LIN002001"
            "00000001"
            "00000001"
            "20240305071000"
            "000000001.50"
            "000000001.00"
            "000000000.25"
            "000000000.00"
            "001" +
                Left("0123456789012", 50) + Left("ACME-55", 30) + Left("WIDGET/EA", 20) + "04" +
                std::string(255, ' ') + Left("checked", 255) + Left("DOCK-A", 20) +
                Left("BAY-12", 20) + Left("-5", 12) + Left("0", 12) + Left("123456", 12) +
                Left("r1", 30) + Left("", 30) + Left("ref three", 30) + Left("3", 8));
  EXPECT_EQ(records[2],
            "DET002001"
            "00000001"
            "00000001"
            "00000001"
            "20240305071030"
            "000000001.01"
            "-00000001.50" +
                Left("SC-1", 50) + Left("first box", 50) + Left("", 50) + Left("DOCK-A", 50) +
                Left("BAY-12", 50) +
                "-00000000005"
                "000000000042"
                "000000000000" +
                Right("r1", 30) + Right("", 30) + Right("ref three", 30));
  EXPECT_TRUE(BeforeSummary(capture_.lines).empty());
}

TEST_P(ExportPassTest, VendorThatDoesNotExistGivesBlanks) {
  AddReferenceRows(store_);
  AddHeader(store_, 1);
  store_.Exec("UPDATE header002 SET VendorID = 8 WHERE UniqueID = 1");

  ASSERT_EQ(RunExport(), 0);

  const std::vector<std::string> records = SplitRecords(ReadFile(export_path_));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].substr(37, 12), std::string(12, ' '));
  EXPECT_EQ(records[0].size(), 201u);
  EXPECT_TRUE(BeforeSummary(capture_.lines).empty());
}

TEST_P(ExportPassTest, RecordsFollowHeadersLinesAndDetailsInOrder) {
  AddReferenceRows(store_);
  AddHeader(store_, 1);
  AddLine(store_, 1, 1);
  for (int detail = 1; detail <= 3; ++detail) AddDetail(store_, 1, 1, detail);
  AddLine(store_, 1, 2);
  AddLine(store_, 1, 3);
  AddDetail(store_, 1, 3, 1);
  AddDetail(store_, 1, 3, 2);
  AddHeader(store_, 2);
  AddHeader(store_, 3);
  AddLine(store_, 3, 1);
  AddDetail(store_, 3, 1, 1);

  ASSERT_EQ(RunExport(), 0);

  const std::vector<std::string> expected = {
      "HDR 1",     "LIN 1/1",   "DET 1/1/1", "DET 1/1/2", "DET 1/1/3", "LIN 1/2",  "LIN 1/3",
      "DET 1/3/1", "DET 1/3/2", "HDR 2",     "HDR 3",     "LIN 3/1",   "DET 3/1/1"};
  EXPECT_EQ(Keys(), expected);
  for (int id = 1; id <= 3; ++id) EXPECT_EQ(HeaderStatus(store_, id), "1") << "header " << id;
}

TEST_P(ExportPassTest, HeadersOfOtherStatusesAreNeitherWrittenNorChanged) {
  AddReferenceRows(store_);
  AddHeader(store_, 1, 0);
  AddHeader(store_, 2, 1);
  AddHeader(store_, 3, 2);
  AddHeader(store_, 4, 7);
  AddHeader(store_, 5);
  store_.Exec("UPDATE header002 SET Status = NULL WHERE UniqueID = 5");

  ASSERT_EQ(RunExport(), 0);

  EXPECT_EQ(Keys(), std::vector<std::string>{"HDR 1"});
  EXPECT_EQ(HeaderStatus(store_, 1), "1");
  EXPECT_EQ(HeaderStatus(store_, 2), "1");
  EXPECT_EQ(HeaderStatus(store_, 3), "2");
  EXPECT_EQ(HeaderStatus(store_, 4), "7");
  EXPECT_EQ(HeaderStatus(store_, 5), "NULL");
}

TEST_P(ExportPassTest, RunsAppendAndARunWithNothingNewWritesNothing) {
  AddReferenceRows(store_);
  WriteFile(export_path_, "an earlier record\r\n");
  AddHeader(store_, 1);
  ASSERT_EQ(RunExport(), 0);
  const std::string after_first = ReadFile(export_path_);

  AddHeader(store_, 2);
  AddLine(store_, 2, 1);
  ASSERT_EQ(RunExport(), 0);
  const std::string after_second = ReadFile(export_path_);
  ASSERT_EQ(after_second.substr(0, after_first.size()), after_first);
  EXPECT_EQ(Keys(), (std::vector<std::string>{"? an earlier record", "HDR 1", "HDR 2", "LIN 2/1"}));

  capture_.lines.clear();
  ASSERT_EQ(RunExport(), 0);
  EXPECT_EQ(ReadFile(export_path_), after_second);
  EXPECT_TRUE(BeforeSummary(capture_.lines).empty());
}

TEST_P(ExportPassTest, EmptyStoreCreatesAnEmptyFile) {
  ASSERT_EQ(RunExport(), 0);
  EXPECT_TRUE(FileExists(export_path_));
  EXPECT_EQ(ReadFile(export_path_), "");
}

TEST_P(ExportPassTest, HeaderAddedBeforeTheMarkingStaysForTheNextPass) {
  AddReferenceRows(store_);
  AddHeader(store_, 1);
  ExportProcessor processor;
  processor.SetBeforeMarking([&](OdbcDatabase&) { AddHeader(store_, 2); });
  ASSERT_EQ(processor.Export(), 0);

  EXPECT_EQ(Keys(), std::vector<std::string>{"HDR 1"});
  EXPECT_EQ(HeaderStatus(store_, 1), "1");
  EXPECT_EQ(HeaderStatus(store_, 2), "0");

  ASSERT_EQ(RunExport(), 0);
  EXPECT_EQ(Keys(), (std::vector<std::string>{"HDR 1", "HDR 2"}));
  EXPECT_EQ(HeaderStatus(store_, 2), "1");
}

TEST_P(ExportPassTest, ExportFolderThatDoesNotExist) {
  AddHeader(store_, 1);
  settings_.Write(SettingsWith(dir_.File("no-such-folder/receipts.txt")));

  EXPECT_EQ(RunExport(), -14);
  EXPECT_EQ(capture_.lines, std::vector<std::string>{"note: cannot open the export file " +
                                                     dir_.File("no-such-folder/receipts.txt") +
                                                     ": No such file or directory"});
  EXPECT_EQ(HeaderStatus(store_, 1), "0");
}

TEST_P(ExportPassTest, MissingDetailTableLeavesTheFileAsItWas) {
  AddReferenceRows(store_);
  AddHeader(store_, 1);
  AddLine(store_, 1, 1);
  store_.Exec("DROP TABLE detail002");
  WriteFile(export_path_, "an earlier record\r\n");

  EXPECT_EQ(RunExport(), -3);

  ASSERT_EQ(capture_.lines.size(), 2u);
  EXPECT_EQ(capture_.lines[0],
            "Palvo conduit: SELECT * from detail002 where HeaderID = 1 and Line =1 ");
  EXPECT_EQ(capture_.lines[1].rfind("Source: Err=-1, Descr=", 0), 0u) << capture_.lines[1];
  EXPECT_EQ(HeaderStatus(store_, 1), "0");
  EXPECT_EQ(ReadFile(export_path_), "an earlier record\r\n");
}

struct MissingTableCase {
  const char* table;
  const char* first_box;
};

TEST_P(ExportPassTest, MissingTableEndsThePassWithItsQuery) {
  const MissingTableCase cases[] = {
      {"header002", "Palvo conduit: SELECT * from header002 where Status = 0"},
      {"line002", "Palvo conduit: SELECT * from line002 where HeaderID = 1"},
      {"detail002", "Palvo conduit: SELECT * from detail002 where HeaderID = 1 and Line =1 "},
  };
  for (const MissingTableCase& c : cases) {
    SCOPED_TRACE(c.table);
    TestStore store(GetParam());
    std::map<std::string, std::string> values = SettingsWith(export_path_);
    for (const auto& [name, value] : store.Settings()) values[name] = value;
    settings_.Write(values);
    AddReferenceRows(store);
    AddHeader(store, 1);
    AddLine(store, 1, 1);
    AddDetail(store, 1, 1, 1);
    store.Exec(std::string("DROP TABLE ") + c.table);
    WriteFile(export_path_, "an earlier record\r\n");
    CaptureSink capture;

    EXPECT_EQ(RunExport(), -3);

    ASSERT_EQ(capture.lines.size(), 2u);
    EXPECT_EQ(capture.lines[0], c.first_box);
    EXPECT_EQ(capture.lines[1].rfind("Source: Err=-1, Descr=", 0), 0u) << capture.lines[1];
    EXPECT_NE(capture.lines[1].find(c.table), std::string::npos) << capture.lines[1];
    if (std::string(c.table) != "header002") {
      EXPECT_EQ(HeaderStatus(store, 1), "0");
    }
    EXPECT_EQ(ReadFile(export_path_), "an earlier record\r\n");
  }
}

struct SessionFailureCase {
  const char* name;
  std::map<std::string, std::string> changes;
  const char* description;  // a part of the second box
};

TEST_P(ExportPassTest, SessionThatCannotBeOpenedEndsThePassBeforeTheFile) {
  const bool sqlite = GetParam() == Engine::kSQLite;
  const SessionFailureCase cases[] = {
      {"DBType Access leaves every value empty",
       {{"DBType", "Access"}, {"Access_Path", dir_.File("palvo.mdb")}},
       "No ODBC driver named in the connect string"},
      {"database that does not exist",
       {{"MySQL_DB", sqlite ? dir_.File("no-such-folder/store.db") : "palvo_no_such_db"}},
       sqlite ? "connect failed" : "Unknown database 'palvo_no_such_db'"},
  };
  AddHeader(store_, 1);
  for (const SessionFailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::map<std::string, std::string> values = SettingsWith(export_path_);
    for (const auto& [name, value] : c.changes) values[name] = value;
    settings_.Write(values);
    CaptureSink capture;

    EXPECT_EQ(RunExport(), -2);

    ASSERT_EQ(capture.lines.size(), 2u);
    EXPECT_EQ(capture.lines[0], "Palvo Conduit Open - Could not open Database");
    EXPECT_EQ(capture.lines[1].rfind("Source: Err=-1, Descr=", 0), 0u) << capture.lines[1];
    EXPECT_NE(capture.lines[1].find(c.description), std::string::npos) << capture.lines[1];
    EXPECT_FALSE(FileExists(export_path_));
    EXPECT_EQ(HeaderStatus(store_, 1), "0");
  }
}

TEST_P(ExportPassTest, FullDiskEndsThePassBeforeMarking) {
  AddReferenceRows(store_);
  AddHeader(store_, 1);
  settings_.Write(SettingsWith("/dev/full"));

  EXPECT_EQ(RunExport(), -15);
  EXPECT_EQ(capture_.lines, std::vector<std::string>{
                                "note: cannot write the export file /dev/full: No space left on "
                                "device"});
  EXPECT_EQ(HeaderStatus(store_, 1), "0");
}

TEST_P(ExportPassTest, FailedVendorLookupWritesItsMarkerAndGoesOn) {
  AddReferenceRows(store_);
  AddHeader(store_, 1);
  store_.Exec("DROP TABLE vendor");

  ASSERT_EQ(RunExport(), 0);

  const std::vector<std::string> records = SplitRecords(ReadFile(export_path_));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].substr(37, 12), "\xFD" + std::string(11, ' '));
  EXPECT_EQ(records[0].substr(49, 20), Left("JSMITH", 20));
  ASSERT_EQ(BeforeSummary(capture_.lines).size(), 2u);
  EXPECT_EQ(capture_.lines[0], "Palvo conduit: SELECT * from vendor where UniqueID = 7");
  EXPECT_EQ(capture_.lines[1].rfind("Source: Err=-1, Descr=", 0), 0u) << capture_.lines[1];
  EXPECT_EQ(HeaderStatus(store_, 1), "1");
}

struct LookupFailureCase {
  const char* table;
  std::vector<std::string> statements;  // of the failed lookups, in order
  std::size_t record;                   // the record holding their fields
  std::vector<std::size_t> offsets;     // where their fields begin
  std::size_t width;
};

TEST_P(ExportPassTest, EveryFailedLookupShowsItsStatementAndWritesItsMarker) {
  const LookupFailureCase cases[] = {
      {"config",
       {"SELECT * from config where ConfigID = 257 and ElementID = 3",
        "SELECT * from config where ConfigID = 257 and ElementID = 11",
        "SELECT * from config where ConfigID = 257 and ElementID = 12"},
       0,
       {49, 69, 89},
       20},
      {"item", {"SELECT * from item where UniqueID = 21"}, 1, {170}, 20},
  };
  for (const LookupFailureCase& c : cases) {
    SCOPED_TRACE(c.table);
    TestStore store(GetParam());
    std::map<std::string, std::string> values = SettingsWith(export_path_);
    for (const auto& [name, value] : store.Settings()) values[name] = value;
    settings_.Write(values);
    AddReferenceRows(store);
    AddHeader(store, 1);
    if (c.record == 1) AddLine(store, 1, 1);
    store.Exec(std::string("DROP TABLE ") + c.table);
    WriteFile(export_path_, "");
    CaptureSink capture;

    ASSERT_EQ(RunExport(), 0);

    ASSERT_EQ(BeforeSummary(capture.lines).size(), 2 * c.statements.size());
    for (std::size_t i = 0; i < c.statements.size(); ++i) {
      EXPECT_EQ(capture.lines[2 * i], "Palvo conduit: " + c.statements[i]);
      EXPECT_EQ(capture.lines[2 * i + 1].rfind("Source: Err=-1, Descr=", 0), 0u)
          << capture.lines[2 * i + 1];
    }
    const std::vector<std::string> records = SplitRecords(ReadFile(export_path_));
    ASSERT_EQ(records.size(), c.record + 1);
    EXPECT_EQ(records[0].substr(37, 12), Left("V-ACME", 12));
    for (std::size_t offset : c.offsets) {
      EXPECT_EQ(records[c.record].substr(offset, c.width), "\xFD" + std::string(c.width - 1, ' '))
          << "at " << offset;
    }
    EXPECT_EQ(HeaderStatus(store, 1), "1");
  }
}

// Kinds and levels outside those of the records: no text, no record, no box.
TEST(ExportProcessorTest, OtherLookupKindsAndRecordLevelsGiveNothing) {
  CaptureSink capture;
  ExportProcessor processor;
  for (int kind : {0, 5, -1}) EXPECT_EQ(processor.LookupText(kind, 7), "") << kind;
  for (int level : {0, 4, -1}) EXPECT_EQ(processor.WriteRecord(level), 0) << level;
  EXPECT_TRUE(capture.lines.empty());
}

// NULL numbers are written as 0, NULL texts as blanks, NULL dates as 14 blanks.
TEST_P(ExportPassTest, NullColumns) {
  store_.Exec("INSERT INTO header002 (UniqueID, Status) VALUES (1, 0)");
  store_.Exec("INSERT INTO line002 (HeaderID, Line) VALUES (1, 1)");
  store_.Exec("INSERT INTO detail002 (HeaderID, Line) VALUES (1, 1)");

  ASSERT_EQ(RunExport(), 0);

  const std::vector<std::string> records = SplitRecords(ReadFile(export_path_));
  ASSERT_EQ(records.size(), 3u);
  const std::string zero = "000000000.00";
  EXPECT_EQ(records[0],
            "HDR000000"
            "00000001" +
                std::string(20 + 12 + 60, ' ') + zero + zero +
                "00000000"
                "00000000" +
                zero + zero + std::string(28, ' '));
  EXPECT_EQ(records[1],
            "LIN000000"
            "00000001"
            "00000001" +
                std::string(14, ' ') + zero + zero + zero + zero + "000" +
                std::string(50 + 30 + 20, ' ') + "00" + std::string(255 + 255 + 40, ' ') +
                Left("0", 12) + Left("0", 12) + Left("0", 12) + std::string(90, ' ') +
                Left("0", 8));
  EXPECT_EQ(records[2],
            "DET000000"
            "00000001"
            "00000001"
            "00000000" +
                std::string(14, ' ') + zero + zero + std::string(250, ' ') +
                "000000000000"
                "000000000000"
                "000000000000" +
                std::string(90, ' '));
  EXPECT_TRUE(BeforeSummary(capture_.lines).empty());
}

// A stored date that is no day of the calendar is written as 14 blanks, as
// no date is, never as the digits of a day that does not exist. MariaDB
// keeps such a day only when told to allow it.
TEST_P(ExportPassTest, StoredDayTheCalendarHasNotIsWrittenAsBlanks) {
  AddReferenceRows(store_);
  AddHeader(store_, 1);
  if (GetParam() == Engine::kMariaDB) {
    store_.Exec("SET SESSION sql_mode = 'ALLOW_INVALID_DATES'");
  }
  store_.Exec(
      "UPDATE header002 SET FirstEntryDateTime = '2024-02-31 07:08:09', "
      "LastEntryDateTime = '2023-02-29 17:45:00' WHERE UniqueID = 1");

  ASSERT_EQ(RunExport(), 0);

  const std::vector<std::string> records = SplitRecords(ReadFile(export_path_));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].substr(records[0].size() - 28), std::string(28, ' '));
  EXPECT_EQ(HeaderStatus(store_, 1), "1");
}

TEST_P(ExportPassTest, LineNumberAbove32767FindsItsDetails) {
  AddReferenceRows(store_);
  AddHeader(store_, 1);
  AddLine(store_, 1, 40000);
  AddDetail(store_, 1, 40000, 1);
  AddDetail(store_, 1, -25536, 9);  // where 40000 cut to 16 bits would look

  ASSERT_EQ(RunExport(), 0);

  EXPECT_EQ(Keys(), (std::vector<std::string>{"HDR 1", "LIN 1/40000", "DET 1/40000/1"}));
}

// The marking: every written header and no other, all or nothing.

std::string RefuseMarkingTrigger(Engine engine, int refused_id) {
  const std::string id = std::to_string(refused_id);
  if (engine == Engine::kSQLite) {
    return "CREATE TRIGGER refuse_marking BEFORE UPDATE ON header002 WHEN OLD.UniqueID = " + id +
           " BEGIN SELECT RAISE(ABORT, 'marking refused'); END";
  }
  return "CREATE TRIGGER refuse_marking BEFORE UPDATE ON header002 FOR EACH ROW BEGIN "
         "IF OLD.UniqueID = " +
         id + " THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'marking refused'; END IF; END";
}

TEST_P(ExportPassTest, RefusedMarkingLeavesFileAndHeadersAsTheyWere) {
  AddReferenceRows(store_);
  AddHeader(store_, 1);
  AddHeader(store_, 2);
  store_.Exec(RefuseMarkingTrigger(GetParam(), 2));
  WriteFile(export_path_, "an earlier record\r\n");

  EXPECT_EQ(RunExport(), -5);

  ASSERT_EQ(capture_.lines.size(), 2u);
  EXPECT_EQ(capture_.lines[0],
            "Palvo conduit: update header002 set Status = 1 where UniqueID in (1,2)");
  EXPECT_EQ(capture_.lines[1].rfind("Source: Err=-1, Descr=", 0), 0u) << capture_.lines[1];
  EXPECT_EQ(HeaderStatus(store_, 1), "0");
  EXPECT_EQ(HeaderStatus(store_, 2), "0");
  EXPECT_EQ(ReadFile(export_path_), "an earlier record\r\n");
}

TEST_P(ExportPassTest, MarkingIsAllOrNothingAcrossStatements) {
  constexpr int kHeaders = 2100;  // three marking statements
  std::string insert =
      "INSERT INTO header002 (ModuleCode, Version, Status, Type, UniqueID, VendorID) VALUES ";
  for (int id = 1; id <= kHeaders; ++id) {
    insert += (id > 1 ? ",(2,1,0,0," : "(2,1,0,0,") + std::to_string(id) + ",0)";
  }
  store_.Exec(insert);
  store_.Exec(RefuseMarkingTrigger(GetParam(), 2050));  // in the last statement

  EXPECT_EQ(RunExport(), -5);

  ASSERT_EQ(capture_.lines.size(), 2u);
  EXPECT_EQ(capture_.lines[0].rfind("Palvo conduit: update header002 set Status = 1 where "
                                    "UniqueID in (2001,2002,",
                                    0),
            0u);
  EXPECT_EQ(store_.QueryValue("SELECT COUNT(*) FROM header002 WHERE Status = 0"),
            std::to_string(kHeaders));
  EXPECT_EQ(ReadFile(export_path_), "");

  store_.Exec("DROP TRIGGER refuse_marking");
  ASSERT_EQ(RunExport(), 0);
  EXPECT_EQ(store_.QueryValue("SELECT COUNT(*) FROM header002 WHERE Status = 1"),
            std::to_string(kHeaders));
  EXPECT_EQ(SplitRecords(ReadFile(export_path_)).size(), static_cast<std::size_t>(kHeaders));
}

// The session is lost just before the marking. Whether the headers were
// marked is then read on a fresh session.
TEST_P(ExportPassTest, LostSessionWithHeadersUnmarkedCutsTheFileBack) {
  AddReferenceRows(store_);
  AddHeader(store_, 1);
  ExportProcessor processor;
  processor.SetBeforeMarking([](OdbcDatabase& session) { session.Close(); });

  EXPECT_EQ(processor.Export(), -5);

  ASSERT_EQ(capture_.lines.size(), 2u);
  EXPECT_EQ(capture_.lines[0],
            "Palvo conduit: update header002 set Status = 1 where UniqueID in (1)");
  EXPECT_EQ(HeaderStatus(store_, 1), "0");
  EXPECT_EQ(ReadFile(export_path_), "");
}

// The work is durable: the failure is reported and the pass succeeds.
TEST_P(ExportPassTest, LostSessionWithHeadersMarkedKeepsTheRecordsAndSucceeds) {
  AddReferenceRows(store_);
  AddHeader(store_, 1);
  ExportProcessor processor;
  // As if the server had marked them and only its reply was lost.
  processor.SetBeforeMarking([&](OdbcDatabase& session) {
    session.Close();
    store_.Exec("UPDATE header002 SET Status = 1 WHERE UniqueID = 1");
  });

  EXPECT_EQ(processor.Export(), 0);

  ASSERT_EQ(BeforeSummary(capture_.lines).size(), 3u);
  EXPECT_EQ(capture_.lines[0],
            "Palvo conduit: update header002 set Status = 1 where UniqueID in (1)");
  EXPECT_EQ(capture_.lines[2],
            "note: the marking of the exported headers failed after it was committed: the pass "
            "is complete");
  EXPECT_EQ(Keys(), std::vector<std::string>{"HDR 1"});
  ASSERT_EQ(RunExport(), 0);
  EXPECT_EQ(Keys(), std::vector<std::string>{"HDR 1"});
}

// Another program empties the file (picks it up) during a pass that then
// fails: the file stays as that program left it, and the receipts go out
// again with the next pass.
TEST_P(ExportPassTest, FailedPassLeavesAFileThatAnotherProgramChanged) {
  AddReferenceRows(store_);
  AddHeader(store_, 1);
  store_.Exec(RefuseMarkingTrigger(GetParam(), 1));
  WriteFile(export_path_, "an earlier record\r\n");
  ExportProcessor processor;
  processor.SetBeforeMarking([&](OdbcDatabase&) { WriteFile(export_path_, ""); });

  EXPECT_EQ(processor.Export(), -5);

  ASSERT_EQ(capture_.lines.size(), 3u);
  EXPECT_EQ(capture_.lines[2], "note: the export file " + export_path_ +
                                   " was changed by another program during the pass: it is "
                                   "left as it is");
  EXPECT_EQ(ReadFile(export_path_), "");
  EXPECT_EQ(HeaderStatus(store_, 1), "0");
}

TEST_P(ExportPassTest, CompletePassSumsUpWhatItDid) {
  AddReferenceRows(store_);
  AddHeader(store_, 1);
  AddLine(store_, 1, 1);
  AddDetail(store_, 1, 1, 1);
  AddDetail(store_, 1, 1, 2);
  AddHeader(store_, 2);
  WriteFile(export_path_, "an earlier record\r\n");

  ASSERT_EQ(RunExport(), 0);

  const std::size_t appended = ReadFile(export_path_).size() - 19;
  EXPECT_EQ(capture_.lines,
            std::vector<std::string>{
                "note: export to " + export_path_ + ": 2 headers, 1 lines and 2 details written, " +
                std::to_string(appended) + " bytes appended, 2 headers marked"});
  capture_.lines.clear();
  ASSERT_EQ(RunExport(), 0);
  EXPECT_EQ(capture_.lines, std::vector<std::string>{
                                "note: export to " + export_path_ +
                                ": 0 headers, 0 lines and 0 details written, 0 bytes appended, 0 "
                                "headers marked"});
}

// The marking's outcome cannot be read: the session is lost at the commit
// and the store cannot be read for a while. The records stay with a record
// of the pass beside the file, and the next pass resolves it: each receipt
// ends in the file exactly once.
struct UnknownOutcomeCase {
  const char* name;
  bool committed;  // whether the lost commit had marked the headers
  const char* note;
};

TEST_P(ExportPassTest, MarkingOfUnknownOutcomeIsResolvedByTheNextPass) {
  const UnknownOutcomeCase cases[] = {
      {"not committed", false,
       "note: an earlier pass's headers read as unmarked: its records were "
       "cut off "},
      {"committed", true, "note: an earlier pass's headers read as marked: its records stay in "},
  };
  AddReferenceRows(store_);
  for (const UnknownOutcomeCase& c : cases) {
    SCOPED_TRACE(c.name);
    store_.Exec("DELETE FROM header002");
    AddHeader(store_, 1);
    AddHeader(store_, 2);
    WriteFile(export_path_, "");
    const std::string pending = export_path_ + ".pending";
    ExportProcessor processor;
    processor.SetBeforeMarking([&](OdbcDatabase& session) {
      session.Close();
      store_.Exec("ALTER TABLE header002 RENAME TO header002_away");
    });
    CaptureSink capture;

    EXPECT_EQ(processor.Export(), -5);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"HDR 1", "HDR 2"}));
    EXPECT_TRUE(FileExists(pending));
    ASSERT_EQ(capture.lines.size(), 3u);
    EXPECT_EQ(capture.lines[2].rfind("note: whether the exported headers were marked cannot be "
                                     "read: their records stay in ",
                                     0),
              0u)
        << capture.lines[2];

    store_.Exec("ALTER TABLE header002_away RENAME TO header002");
    if (c.committed) store_.Exec("UPDATE header002 SET Status = 1");
    capture.lines.clear();

    EXPECT_EQ(RunExport(), 0);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"HDR 1", "HDR 2"}));
    EXPECT_EQ(HeaderStatus(store_, 1), "1");
    EXPECT_EQ(HeaderStatus(store_, 2), "1");
    EXPECT_FALSE(FileExists(pending));
    ASSERT_EQ(BeforeSummary(capture.lines).size(), 1u);
    EXPECT_EQ(capture.lines[0].rfind(c.note, 0), 0u) << capture.lines[0];
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, ExportPassTest, ::testing::ValuesIn(kAllEngines),
                         EngineParamName);

}  // namespace
}  // namespace palvo::testing
