#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/format.h"
#include "core/odbc/db_error.h"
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
 public:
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
  std::string description;  // a part of the second box
};

TEST_P(ExportPassTest, SessionThatCannotBeOpenedEndsThePassBeforeTheFile) {
  const SessionFailureCase cases[] = {
      {"DBType Access leaves every value empty",
       {{"DBType", "Access"}, {"Access_Path", dir_.File("palvo.mdb")}},
       "No ODBC driver named in the connect string"},
      {"database that does not exist",
       {{"MySQL_DB", store_.context().MissingStore(dir_)}},
       store_.context().MissingStoreText()},
  };
  AddHeader(store_, 1);
  for (const SessionFailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::map<std::string, std::string> values = SettingsWith(export_path_);
    for (const auto& [name, value] : c.changes) values[name] = value;
    settings_.Write(values);
    CaptureSink capture;

    EXPECT_EQ(RunExport(), -2);

    // The two boxes; a missing SQLite store adds a note naming its path.
    const bool missing_file = store_.context().StoreIsAFile() && c.changes.count("MySQL_DB") != 0;
    ASSERT_EQ(capture.lines.size(), missing_file ? 3u : 2u);
    EXPECT_EQ(capture.lines[0], "Palvo Conduit Open - Could not open Database");
    EXPECT_EQ(capture.lines[1].rfind("Source: Err=-1, Descr=", 0), 0u) << capture.lines[1];
    EXPECT_NE(capture.lines[1].find(c.description), std::string::npos) << capture.lines[1];
    if (missing_file) {
      EXPECT_EQ(capture.lines[2], "note: the SQLite store " + c.changes.at("MySQL_DB") +
                                      " (MySQL_DB) does not exist, and no pass creates one: "
                                      "correct MySQL_DB, or create the store from "
                                      "schema/receiving.sqlite.sql");
    }
    EXPECT_FALSE(FileExists(export_path_));
    EXPECT_EQ(HeaderStatus(store_, 1), "0");
  }
}

// Settings that cannot be read leave the session nothing to open: the pass
// ends there with the session's boxes and -2, before the export file's
// path is looked at and before the file is touched.
TEST_P(ExportPassTest, UnreadableSettingsEndThePassAtTheSession) {
  struct UnreadableCase {
    const char* name;
    const char* drop;  // a value left out; nullptr: none
    const char* dbtype;
    bool no_file;
    bool no_key;
  };
  const UnreadableCase cases[] = {
      {"no settings file", nullptr, "MySQL", true, false},
      {"no DataStore key", nullptr, "MySQL", false, true},
      {"DBType missing", "DBType", "MySQL", false, false},
      {"DBType unknown", nullptr, "Oracle", false, false},
      {"a value of the group missing", "MySQL_Driver", "MySQL", false, false},
  };
  AddHeader(store_, 1);
  for (const UnreadableCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::map<std::string, std::string> values = SettingsWith(export_path_);
    values["DBType"] = c.dbtype;
    if (c.drop != nullptr) values.erase(c.drop);
    settings_.Write(values);
    if (c.no_file) std::remove(settings_.path().c_str());
    if (c.no_key) {
      WriteFile(settings_.path(),
                "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\Software\\Other]\n");
    }
    CaptureSink capture;

    EXPECT_EQ(RunExport(), -2);

    std::vector<std::string> boxes;
    for (const std::string& line : capture.lines) {
      if (line.rfind("note: ", 0) != 0) boxes.push_back(line);
      EXPECT_EQ(line.find("ForeAftExportFile must be"), std::string::npos) << line;
    }
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(boxes[boxes.size() - 2], "Palvo Conduit Open - Could not open Database");
    EXPECT_EQ(boxes.back().rfind("Source: Err=-1, Descr=", 0), 0u) << boxes.back();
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
// no date is, never as the digits of a day that does not exist, and a note
// names it. MariaDB keeps such a day only when told to allow it.
TEST_P(ExportPassTest, StoredDayTheCalendarHasNotIsWrittenAsBlanks) {
  AddReferenceRows(store_);
  AddHeader(store_, 1);
  const std::string allow = store_.context().AllowImpossibleDatesSql();
  if (!allow.empty()) store_.Exec(allow);
  const std::string impossible =
      "UPDATE header002 SET FirstEntryDateTime = '2024-02-31 07:08:09', "
      "LastEntryDateTime = '2023-02-29 17:45:00' WHERE UniqueID = 1";
  if (!store_.context().KeepsImpossibleDates()) {
    // PostgreSQL refuses such a day: the export never meets one.
    EXPECT_THROW(store_.Exec(impossible), DbError);
    return;
  }
  store_.Exec(impossible);

  ASSERT_EQ(RunExport(), 0);

  const std::vector<std::string> records = SplitRecords(ReadFile(export_path_));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].substr(records[0].size() - 28), std::string(28, ' '));
  EXPECT_EQ(HeaderStatus(store_, 1), "1");
  EXPECT_EQ(BeforeSummary(capture_.lines),
            (std::vector<std::string>{
                "note: HDR of header 1: FirstEntryDateTime holds no date and time; its date is "
                "written blank",
                "note: HDR of header 1: LastEntryDateTime holds no date and time; its date is "
                "written blank"}));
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

void RefuseMarking(TestStore& store, int refused_id) {
  store.AddRefusingTrigger("refuse_marking", "UPDATE", "header002",
                           "OLD.UniqueID = " + std::to_string(refused_id), "marking refused");
}

TEST_P(ExportPassTest, RefusedMarkingLeavesFileAndHeadersAsTheyWere) {
  AddReferenceRows(store_);
  AddHeader(store_, 1);
  AddHeader(store_, 2);
  RefuseMarking(store_, 2);
  WriteFile(export_path_, "an earlier record\r\n");

  EXPECT_EQ(RunExport(), -5);

  ASSERT_EQ(capture_.lines.size(), 2u);
  EXPECT_EQ(
      capture_.lines[0],
      "Palvo conduit: update header002 set Status = 1 where UniqueID in (1,2) and Status = 0");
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
  RefuseMarking(store_, 2050);  // in the last statement

  EXPECT_EQ(RunExport(), -5);

  ASSERT_EQ(capture_.lines.size(), 2u);
  EXPECT_EQ(capture_.lines[0].rfind("Palvo conduit: update header002 set Status = 1 where "
                                    "UniqueID in (2001,2002,",
                                    0),
            0u);
  EXPECT_EQ(store_.QueryValue("SELECT COUNT(*) FROM header002 WHERE Status = 0"),
            std::to_string(kHeaders));
  EXPECT_EQ(ReadFile(export_path_), "");

  store_.DropTrigger("refuse_marking", "header002");
  ASSERT_EQ(RunExport(), 0);
  EXPECT_EQ(store_.QueryValue("SELECT COUNT(*) FROM header002 WHERE Status = 1"),
            std::to_string(kHeaders));
  EXPECT_EQ(SplitRecords(ReadFile(export_path_)).size(), static_cast<std::size_t>(kHeaders));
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
            "Palvo conduit: update header002 set Status = 1 where UniqueID in (1) and Status = 0");
  EXPECT_EQ(capture_.lines[2],
            "note: the marking of the exported headers failed after it was committed: the pass "
            "is complete");
  EXPECT_EQ(Keys(), std::vector<std::string>{"HDR 1"});
  ASSERT_EQ(RunExport(), 0);
  EXPECT_EQ(Keys(), std::vector<std::string>{"HDR 1"});
}

// Another run exports some of this pass's headers and marks them while this
// pass writes its file (a run through another node of a cluster, or one
// that went on without the run lock): the marking claims only unmarked
// headers, so it claims none, takes this pass's records out of the file
// again, and says which headers the other run took. The next pass writes
// the one left.
TEST_P(ExportPassTest, HeadersAnotherRunMarkedAreNotClaimedTwice) {
  AddReferenceRows(store_);
  AddHeader(store_, 1);
  AddHeader(store_, 2);
  WriteFile(export_path_, "an earlier record\r\n");
  ExportProcessor processor;
  processor.SetBeforeMarking(
      [&](OdbcDatabase&) { store_.Exec("UPDATE header002 SET Status = 1 WHERE UniqueID = 2"); });

  EXPECT_EQ(processor.Export(), -5);

  EXPECT_EQ(capture_.boxes, std::vector<std::string>{});
  ASSERT_EQ(capture_.notes.size(), 1u);
  EXPECT_EQ(capture_.notes[0],
            "1 of the 2 headers this pass wrote were exported by another run meanwhile, which "
            "marked them (UniqueID 2): this pass marked none and took its records out of " +
                export_path_ + " again; the next pass writes those still to be exported");
  EXPECT_EQ(HeaderStatus(store_, 1), "0");
  EXPECT_EQ(ReadFile(export_path_), "an earlier record\r\n");

  ASSERT_EQ(RunExport(), 0);
  const std::vector<std::string> records = SplitRecords(ReadFile(export_path_));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0], "an earlier record");
  EXPECT_EQ(RecordKey(records[1]), "HDR 1");
  EXPECT_EQ(HeaderStatus(store_, 1), "1");
}

// A marking the engine rolls back for a conflict with another transaction
// (a deadlock; a cluster's certification, error 1213) is tried again: once,
// the pass is complete; every time, nothing of it was committed, and the
// pass says so instead of reading another run's marks as its own.
struct MarkingConflictCase {
  const char* name;
  int conflicts;  // marking statements the engine fails so
  Status status;
  const char* marked;  // the header's Status after the pass
};

class MarkingConflictTest : public ::testing::TestWithParam<MarkingConflictCase> {};

TEST_P(MarkingConflictTest, IsTriedAgainAndNeverTakenForCommitted) {
  TestStore store(Engine::kMariaDB);
  TempDir dir;
  const std::string export_path = dir.File("receipts.txt");
  std::map<std::string, std::string> values = store.Settings();
  values["ForeAftDll"] = "recvlink.so";
  values["ForeAftImportFile"] = dir.File("import.txt");
  values["ForeAftExportFile"] = export_path;
  SettingsFile settings(values);
  AddReferenceRows(store);
  AddHeader(store, 1);
  store.Exec(
      "CREATE TRIGGER conflict_marking BEFORE UPDATE ON header002 FOR EACH ROW BEGIN "
      "IF @conflicts IS NULL THEN SET @conflicts = " +
      std::to_string(GetParam().conflicts) +
      "; END IF; IF @conflicts > 0 THEN SET @conflicts = @conflicts - 1; "
      "SIGNAL SQLSTATE '40001' SET MESSAGE_TEXT = 'Deadlock found when trying to get lock'; "
      "END IF; END");

  CaptureSink capture;
  EXPECT_EQ(ExportProcessor().Export(), GetParam().status);

  EXPECT_EQ(HeaderStatus(store, 1), GetParam().marked);
  const std::size_t records = SplitRecords(ReadFile(export_path)).size();
  EXPECT_EQ(records, GetParam().status == 0 ? 1u : 0u);
  for (const std::string& note : capture.notes) {
    EXPECT_EQ(note.find("failed after it was committed"), std::string::npos) << note;
  }
}

INSTANTIATE_TEST_SUITE_P(MariaDB, MarkingConflictTest,
                         ::testing::Values(MarkingConflictCase{"Once", 1, 0, "1"},
                                           MarkingConflictCase{"EveryTime", 1000, -5, "0"}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Another program empties the file (picks it up) during a pass that then
// fails: the file stays as that program left it, and the receipts go out
// again with the next pass.
TEST_P(ExportPassTest, FailedPassLeavesAFileThatAnotherProgramChanged) {
  AddReferenceRows(store_);
  AddHeader(store_, 1);
  RefuseMarking(store_, 1);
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

// The marking's outcome cannot be read. The records were whole in the file
// before the marking began, so they stay with a record of the pass beside
// the file, and the next pass marks their headers instead of writing them
// again: whether the business system collected or emptied the file in
// between, every receipt ends in exactly one file, once, and is marked.
struct UnknownMarking {
  const char* name;
  // What happens to the pass's session just before its marking.
  void (*fail)(ExportPassTest& test, OdbcDatabase& session);
  // Undoes what keeps the store from being read, before the next pass.
  void (*recover)(ExportPassTest& test);
  std::size_t marked_meanwhile;  // headers that read as marked by the next pass
};

// What the business system does with the file between the passes: it takes
// the file away, or copies its records out and empties it.
enum class FileInBetween { kLeftAsItWas, kCollected, kEmptied };

struct FileCase {
  const char* name;
  FileInBetween what;
};

void LoseSession(ExportPassTest& test, OdbcDatabase& session) {
  // The server ends the session where it can; SQLite has no other session
  // to do it, so the session is closed under the pass.
  test.store_.context().EndSessionFromTheServer(session);
  session.Close();
}

TEST_P(ExportPassTest, MarkingOfUnknownOutcomeIsSettledByMarkingNeverByWritingAgain) {
  const UnknownMarking markings[] = {
      {"session lost before the commit",
       [](ExportPassTest& test, OdbcDatabase& session) { LoseSession(test, session); },
       [](ExportPassTest&) {}, 0},
      {"store unreadable, not committed",
       [](ExportPassTest& test, OdbcDatabase& session) {
         session.Close();
         test.store_.Exec("ALTER TABLE header002 RENAME TO header002_away");
       },
       [](ExportPassTest& test) {
         test.store_.Exec("ALTER TABLE header002_away RENAME TO header002");
       },
       0},
      {"store unreadable, committed",
       [](ExportPassTest& test, OdbcDatabase& session) {
         session.Close();
         test.store_.Exec("ALTER TABLE header002 RENAME TO header002_away");
       },
       [](ExportPassTest& test) {
         test.store_.Exec("ALTER TABLE header002_away RENAME TO header002");
         test.store_.Exec("UPDATE header002 SET Status = 1 WHERE UniqueID IN (1, 2)");
       },
       2},
  };
  const FileCase files[] = {{"file left as it was", FileInBetween::kLeftAsItWas},
                            {"file collected", FileInBetween::kCollected},
                            {"file emptied", FileInBetween::kEmptied}};
  AddReferenceRows(store_);
  for (const UnknownMarking& marking : markings) {
    for (const FileCase& file : files) {
      SCOPED_TRACE(std::string(marking.name) + ", " + file.name);
      store_.Exec("DELETE FROM header002");
      AddHeader(store_, 1);
      AddHeader(store_, 2);
      WriteFile(export_path_, "");
      const std::string pending = export_path_ + ".pending";
      const std::string collected = dir_.File("collected.txt");
      std::remove(collected.c_str());
      CaptureSink capture;
      {
        ExportProcessor processor;
        processor.SetBeforeMarking([&](OdbcDatabase& session) { marking.fail(*this, session); });
        EXPECT_EQ(processor.Export(), -5);
      }
      EXPECT_EQ(Keys(), (std::vector<std::string>{"HDR 1", "HDR 2"}));
      EXPECT_TRUE(FileExists(pending));
      ASSERT_FALSE(capture.lines.empty());
      EXPECT_EQ(capture.lines.back(),
                "note: whether the exported headers were marked cannot be read: their records "
                "stay in " +
                    export_path_ + " and the next pass marks them");

      marking.recover(*this);
      if (file.what == FileInBetween::kCollected) {
        ASSERT_EQ(std::rename(export_path_.c_str(), collected.c_str()), 0);
      } else if (file.what == FileInBetween::kEmptied) {
        WriteFile(collected, ReadFile(export_path_));
        WriteFile(export_path_, "");
      }
      AddHeader(store_, 3);  // a receipt that came in meanwhile
      capture.lines.clear();

      EXPECT_EQ(RunExport(), 0);

      std::vector<std::string> every_file = Keys();
      if (FileExists(collected)) {
        for (const std::string& record : SplitRecords(ReadFile(collected))) {
          every_file.push_back(RecordKey(record));
        }
      }
      std::sort(every_file.begin(), every_file.end());
      EXPECT_EQ(every_file, (std::vector<std::string>{"HDR 1", "HDR 2", "HDR 3"}));
      for (int h = 1; h <= 3; ++h) EXPECT_EQ(HeaderStatus(store_, h), "1") << h;
      EXPECT_FALSE(FileExists(pending));
      ASSERT_EQ(BeforeSummary(capture.lines).size(), 1u);
      EXPECT_EQ(
          capture.lines[0],
          Format("note: an earlier pass wrote the records of 2 headers to %s without "
                 "knowing whether they were marked: %zu read as marked, %zu were marked "
                 "now; none is written again",
                 export_path_.c_str(), marking.marked_meanwhile, 2 - marking.marked_meanwhile));
    }
  }
}

// A record of an earlier pass that cannot be right is kept aside, and the
// pass goes on as if there were none: nothing is cut or marked for it.
TEST_P(ExportPassTest, PendingRecordThatCannotBeRightIsKeptAside) {
  const char* records[] = {
      "offset 9223372036854775807\nlength 1\ndevice 1\ninode 1\nheaders 1\n",
      "offset -1\nlength 10\ndevice 1\ninode 1\nheaders 1\n",
      "offset 0\nlength 0\ndevice 1\ninode 1\nheaders 1\n",
      "offset 0\nlength 10\ndevice 1\ninode 1\nheaders\n",
      "offset 0\nlength 10\ndevice 1\ninode 1\nheaders 1 -2\n",
      "offset 0\nlength 10\ndevice 1\ninode 1\nheaders 1 x\n",
      "not a record at all",
  };
  AddReferenceRows(store_);
  const std::string pending = export_path_ + ".pending";
  const std::string aside = pending + ".unreadable";
  for (const char* record : records) {
    SCOPED_TRACE(record);
    store_.Exec("DELETE FROM header002");
    AddHeader(store_, 1);
    AddHeader(store_, 2, 1);
    WriteFile(export_path_, "an earlier record\r\n");
    WriteFile(pending, record);
    std::remove(aside.c_str());
    CaptureSink capture;

    EXPECT_EQ(RunExport(), 0);

    ASSERT_EQ(BeforeSummary(capture.lines).size(), 1u);
    EXPECT_EQ(capture.lines[0], "note: the record " + pending +
                                    " of an earlier pass cannot be read or cannot be right: it "
                                    "is kept as " +
                                    aside + " and the pass goes on without it");
    EXPECT_FALSE(FileExists(pending));
    EXPECT_EQ(ReadFile(aside), record);
    const std::string text = ReadFile(export_path_);
    EXPECT_EQ(text.substr(0, 19), "an earlier record\r\n");
    EXPECT_EQ(SplitRecords(text.substr(19)).size(), 1u);
    EXPECT_EQ(HeaderStatus(store_, 1), "1");
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, ExportPassTest, ::testing::ValuesIn(kAllEngines),
                         EngineParamName);

}  // namespace
}  // namespace palvo::testing
