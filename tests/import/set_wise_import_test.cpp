// The import writes its records in blocks, set-wise, and leaves the store,
// the boxes, the notes and the status exactly as writing them one by one
// does: also where codes differ only in case or in trailing blanks, hold
// bytes beyond ASCII, repeat within a block or name a row that an earlier
// record of the same block added, and where a write fails in the middle of
// a block.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "tests/import/import_fixture.h"

namespace palvo::testing {
namespace {

using namespace std::string_literals;

using Strings = std::vector<std::string>;

const char* const kTables[] = {
    "config",
    "vendor",
    "item",
    "vendoritem",
    "customer",
    "customeritem",
    "hhmodvendor",
    "hhmoditem",
    "hhmodvendoritem",
    "hhmodcustomer",
    "hhmodcustomeritem",
};

// What a run left and said.
struct Outcome {
  Status status = 0;
  Rows rows;  // every row of every table, "table" first, sorted
  Strings boxes;
  Strings notes;  // without the seconds a pass took
};

struct FormCase {
  const char* name;
  Strings known;          // rows in the store before the import
  std::string (*file)();  // the import file
  // A trigger that refuses a write: its name, event, table and condition;
  // no name, none.
  const char* trigger = nullptr;
  const char* event = nullptr;
  const char* table = nullptr;
  const char* condition = nullptr;
  const char* notes_hold = nullptr;  // a text some note of the run holds
  const char* setup = nullptr;       // a statement of the case's own engine, or null
};
void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

// One import of the case's file at `path` into a fresh store holding its
// rows, with two hand-helds holding every known row.
Outcome RunForm(Engine engine, const FormCase& c, const std::string& path, bool row_by_row) {
  TestStore store(engine);
  for (const std::string& sql : c.known) store.Exec(sql);
  if (c.setup != nullptr) store.Exec(c.setup);
  if (c.trigger != nullptr) {
    store.AddRefusingTrigger(c.trigger, c.event, c.table, c.condition,
                             std::string(c.table) + " refused");
  }
  for (const char* table : {"vendor", "item", "vendoritem", "customer", "customeritem"}) {
    for (const char* handheld : {"1", "2"}) {
      store.Exec(std::string("insert into hhmod") + table +
                 " (HandHeldID, PCUID, HHUID, ModiAttrib, DelAttrib, ArcAttrib) select " +
                 handheld + ", UniqueID, UniqueID, 0, 0, 0 from " + table);
    }
  }
  WriteFile(path, c.file());
  SettingsFile settings(ImportSettings(store, path));
  Outcome outcome;
  {
    CaptureSink sink;
    ImportProcessor processor;
    processor.SetRowByRow(row_by_row);
    outcome.status = RunImportPasses(processor);
    outcome.boxes = sink.boxes;
    const std::regex seconds(" in [0-9.]+ s");
    for (const std::string& note : sink.notes) {
      outcome.notes.push_back(std::regex_replace(note, seconds, " in s"));
    }
  }
  for (const char* table : kTables) {
    for (auto& row : store.Query(std::string("select * from ") + table)) {
      row.insert(row.begin(), table);
      outcome.rows.push_back(std::move(row));
    }
  }
  std::sort(outcome.rows.begin(), outcome.rows.end());
  return outcome;
}

// Codes that one engine takes as equal and another not, codes beyond
// ASCII, and records that name rows of their own block.
std::string TrickyCodes() {
  return "VND|v1|first\n"
         "VND|V1|second\n"
         "VND|V2|two\n"
         "VND|V2|two again\n"
         "VND|\xC3\x84"
         "1|umlaut\n"
         "VND|A1|plain\n"
         "VND|Old|renamed\n"
         "XYZ|not a record\n"
         "\n"
         "PRD|A100|Widget||EA|1||hw\n"
         "PRD|a100|Widget small||EA|1||HW\n"
         "PRD|B200|Gadget||EA|1||Tools\n"
         "PRD|C300|Gizmo||EA|1||\xC3\xA9t\xC3\xA9\n"
         "UPC|A100|U1|1|EA\n"
         "UPC|a100|U1|1|EA\n"
         "UPC|B200|U1|1|EA\n"
         "UPC|B200|u1|1|EA\n"
         "UPC|Z999|U9|1|EA\n"
         "UPC|A100|U2|v1|EA\n"
         "CUS|C1|Customer\n"
         "CUS|c1|Customer lower\n"
         "XRF|C1|A100|X1|EA\n"
         "XRF|C1|A100|X2|EA\n"
         "XRF|C9|A100|X3|EA\n"
         "XRF|C1|Z999|X4|EA\n";
}

// More records than a block holds, repeating codes within and across
// blocks, among known rows.
std::string ManyRecords() {
  std::string file;
  for (int i = 0; i < 2600; ++i) {
    const std::string n = std::to_string(i % 1700);
    file += "VND|V" + n + "|Vendor " + std::to_string(i) + "\n";
    file += "PRD|P" + n + "|Item " + std::to_string(i % 3) + "||EA|1||HW\n";
    if (i % 2 == 0) file += "UPC|P" + n + "|U" + std::to_string(i % 900) + "|1|EA\n";
    if (i % 3 == 0) file += "CUS|C" + n + "|Customer\n";
    if (i % 3 == 0) file += "XRF|C" + n + "|P" + n + "|X" + n + "|EA\n";
  }
  return file;
}

// More records than a block holds with lines the passes note: short
// records in every block (more than a pass notes one by one), a line with
// a zero byte, a tag alone, and a last line cut off.
std::string NotedLines() {
  std::string file;
  std::size_t lines = 0;
  for (const char c : ManyRecords()) {
    file += c;
    if (c != '\n') continue;
    ++lines;
    if (lines % 97 == 0) file += "VND|V" + std::to_string(lines % 1700) + "\n";
    if (lines % 89 == 0) file += "PRD|P" + std::to_string(lines % 1700) + "|Item 1\n";
    if (lines == 3001) file += "VND|V7|Acme\0 Supply|junk\nPRD\n"s;
  }
  return file + "CUS|K601";
}

const Strings kKnownRows = {
    "insert into config (UniqueID, ConfigID, ElementText) values (1, 259, 'HW')",
    "insert into config (UniqueID, ConfigID, ElementText) values (2, 259, 'tools')",
    "insert into vendor (UniqueID, ID, Descr) values (5, 'OLD', 'Old vendor')",
    "insert into vendor (UniqueID, ID, Descr) values (6, 'V100', 'Known')",
    "insert into item (UniqueID, ID, Descr, UM, UMMult) values (3, 'P5/EA', 'Old', 'EA', 1)",
    "insert into customer (UniqueID, ID, Descr) values (4, 'C7', 'Known')",
};

// With known vendors on both sides of V100, so that its block changes
// several rows.
const Strings kKnownVendorsRows = [] {
  Strings rows = kKnownRows;
  rows.push_back(
      "insert into vendor (UniqueID, ID, Descr) values (7, 'V98', 'Old'), (8, 'V99', 'Old'), "
      "(9, 'V101', 'Old'), (10, 'V102', 'Old')");
  return rows;
}();

const FormCase kFormCases[] = {
    {"TrickyCodes", kKnownRows, TrickyCodes},
    {"ManyRecords", kKnownRows, ManyRecords},
    // A write refused in the middle of the second block of items.
    {"RefusedWrite", kKnownRows, ManyRecords, "refuse_item", "INSERT", "item",
     "NEW.ID = 'P1500/EA'"},
    {"NotedLines", kKnownRows, NotedLines, nullptr, nullptr, nullptr, nullptr,
     "more item lines lacked fields"},
    {"NotedLinesInARefusedBlock", kKnownRows, NotedLines, "refuse_item", "INSERT", "item",
     "NEW.ID = 'P1500/EA'", "a zero byte at column 12"},
    // A change refused in the middle of a block's changed rows, which go to
    // the store together.
    {"RefusedChange", kKnownVendorsRows, ManyRecords, "refuse_change", "UPDATE", "vendor",
     "OLD.ID = 'V100'"},
    // A flag refused: the row-by-row form commits the rows before it.
    {"RefusedFlag", kKnownRows, ManyRecords, "refuse_flag", "UPDATE", "hhmodvendor",
     "OLD.PCUID = 6"},
};

class SetWiseImportTest : public ::testing::TestWithParam<std::tuple<Engine, FormCase>> {};

TEST_P(SetWiseImportTest, LeavesTheStoreAndSaysWhatRowByRowDoes) {
  const auto& [engine, c] = GetParam();
  TempDir dir;
  const std::string path = dir.File("import.txt");
  const Outcome row_by_row = RunForm(engine, c, path, true);
  const Outcome set_wise = RunForm(engine, c, path, false);
  EXPECT_EQ(set_wise.status, row_by_row.status);
  EXPECT_EQ(set_wise.boxes, row_by_row.boxes);
  EXPECT_EQ(set_wise.notes, row_by_row.notes);
  EXPECT_EQ(set_wise.rows, row_by_row.rows);
  if (c.notes_hold != nullptr) {
    EXPECT_TRUE(std::any_of(
        row_by_row.notes.begin(), row_by_row.notes.end(),
        [&](const std::string& note) { return note.find(c.notes_hold) != std::string::npos; }))
        << c.notes_hold;
  }
  // The cases write something, so that the comparison means something.
  EXPECT_GT(row_by_row.rows.size(), kKnownRows.size() + 10);
}

std::string FormCaseName(const ::testing::TestParamInfo<std::tuple<Engine, FormCase>>& info) {
  return std::string(EngineName(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Cases, SetWiseImportTest,
                         ::testing::Combine(::testing::ValuesIn(kAllEngines),
                                            ::testing::ValuesIn(kFormCases)),
                         FormCaseName);

// A MariaDB trigger that fails the first `conflicts` vendor inserts of a
// session as the engine fails a transaction it rolls back for a conflict
// with another (SQLSTATE 40001: a deadlock, a cluster's certification).
std::string ConflictTrigger(int conflicts) {
  return "CREATE TRIGGER conflict_vendor BEFORE INSERT ON vendor FOR EACH ROW BEGIN "
         "IF @conflicts IS NULL THEN SET @conflicts = " +
         std::to_string(conflicts) +
         "; END IF; IF @conflicts > 0 THEN SET @conflicts = @conflicts - 1; "
         "SIGNAL SQLSTATE '40001' SET MESSAGE_TEXT = 'Deadlock found when trying to get lock'; "
         "END IF; END";
}

// A block met by a conflict once is written again, set-wise: the store, the
// boxes and the notes are those of a run without the conflict.
TEST(SetWiseConflictTest, BlockMetByAConflictIsWrittenAgain) {
  TempDir dir;
  const std::string path = dir.File("import.txt");
  const FormCase plain{"Plain", kKnownRows, ManyRecords};
  const std::string trigger = ConflictTrigger(2);
  FormCase conflict{"Conflict", kKnownRows, ManyRecords};
  conflict.setup = trigger.c_str();
  const Outcome expected = RunForm(Engine::kMariaDB, plain, path, false);
  const Outcome retried = RunForm(Engine::kMariaDB, conflict, path, false);
  EXPECT_EQ(retried.status, 0);
  EXPECT_EQ(retried.boxes, expected.boxes);
  EXPECT_EQ(retried.notes, expected.notes);
  EXPECT_EQ(retried.rows, expected.rows);
}

// A conflict that does not go away fails the pass as the row-by-row form
// fails it; the summary counts no vendor added, as none is in the store.
TEST(SetWiseConflictTest, ConflictThatStaysFailsThePassAndCountsNothingAdded) {
  TempDir dir;
  const std::string path = dir.File("import.txt");
  const std::string trigger = ConflictTrigger(1000000);
  FormCase conflict{"Conflict", kKnownRows, ManyRecords};
  conflict.setup = trigger.c_str();
  const Outcome failed = RunForm(Engine::kMariaDB, conflict, path, false);
  EXPECT_EQ(failed.status, status::kSaveRow);
  const auto summary =
      std::find_if(failed.notes.begin(), failed.notes.end(),
                   [](const std::string& note) { return note.starts_with("vendor import of "); });
  ASSERT_NE(summary, failed.notes.end());
  EXPECT_NE(summary->find(", added 0, changed 0, "), std::string::npos) << *summary;
  EXPECT_NE(summary->find("; stopped before the end of the file"), std::string::npos) << *summary;
  const std::size_t vendors = static_cast<std::size_t>(
      std::count_if(failed.rows.begin(), failed.rows.end(),
                    [](const std::vector<std::string>& row) { return row[0] == "vendor"; }));
  EXPECT_EQ(vendors, 2u);  // the known ones
}

}  // namespace
}  // namespace palvo::testing
