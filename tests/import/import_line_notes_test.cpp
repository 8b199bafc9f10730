// What the receiving import says about lines it stores with fields missing,
// lines it refuses (a zero byte, a last line cut off while the file was
// written), a file that is not in the UTF-8 it is read as, a store that
// cannot be opened, and a block the store failed under once.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "tests/import/import_fixture.h"

namespace palvo::testing {
namespace {

using namespace std::string_literals;
using Strings = std::vector<std::string>;
using LineNotesTest = EngineImportTest;

// The notes that are not a pass's summary.
Strings LineNotes(const Strings& notes) {
  Strings out;
  for (const std::string& note : notes) {
    if (note.find(" import of ") == std::string::npos) out.push_back(note);
  }
  return out;
}

// The summary of the pass of `kind`, without its time.
std::string SummaryOf(const Strings& notes, const std::string& kind) {
  static const std::regex kTime(", in [0-9]+\\.[0-9]{2} s");
  for (const std::string& note : notes) {
    if (note.starts_with(kind + " import of ")) return std::regex_replace(note, kTime, "");
  }
  return "no summary of " + kind;
}

// The line: the reader took it as "VND|V1|Acme" and dropped the
// rest without a word.
TEST_P(LineNotesTest, ALineWithAZeroByteIsRefusedWithItsFileAndLine) {
  ASSERT_EQ(Import("VND|V1|Acme\0 Supply|junk\nVND|V2|Bolt\n"s), 0);
  EXPECT_EQ(boxes_.boxes, Strings{});
  EXPECT_EQ(Query("select ID, Descr from vendor"), (Rows{{"V2", "Bolt"}}));
  EXPECT_EQ(LineNotes(boxes_.notes),
            Strings{import_path_ + " line 1: refused: a zero byte at column 12; the line is not "
                                   "imported"});
  EXPECT_EQ(SummaryOf(boxes_.notes, "vendor"),
            "vendor import of " + import_path_ +
                ": lines read 2, added 1, changed 0, up to date 0, refused 1, skipped 0, short 0");
  EXPECT_FALSE(FileExists(import_path_));  // the file was read to its end
}

// Short records are stored as their kind's rules give them; the first few
// of a pass are noted, the rest counted.
TEST_P(LineNotesTest, ShortLinesAreStoredCountedAndTheFirstFewNoted) {
  store_.Exec("insert into customer (UniqueID, ID, Descr) values (7, 'K602', 'Known name')");
  std::string file = "PRD|P601|Half a line\nCUS|K601\nCUS|K602\nPRD\n";
  for (int i = 0; i < 6; ++i) file += "PRD|Q" + std::to_string(i) + "|Item||EA|1\n";
  ASSERT_EQ(Import(file), 0);
  EXPECT_EQ(boxes_.boxes, Strings{});
  EXPECT_EQ(Value("select count(*) from item where ID = 'P601/ ' and UM = ' '"), "1");
  EXPECT_EQ(Query("select ID, Descr from customer order by ID"),
            (Rows{{"K601", " "}, {"K602", " "}}));
  const std::string& p = import_path_;
  const std::string item_note =
      ": short: a PRD line has 10 fields after its tag, this one ends before field ";
  const std::string party_note =
      ": short: a CUS line has 2 fields after its tag, this one ends before field 2; the missing "
      "fields read as blanks or 0";
  EXPECT_EQ(LineNotes(boxes_.notes),
            (Strings{p + " line 4: short: a PRD line of no fields is no record and is skipped",
                     p + " line 1" + item_note + "4; the missing fields read as blanks or 0",
                     p + " line 5" + item_note + "6; the missing fields read as blanks or 0",
                     p + " line 6" + item_note + "6; the missing fields read as blanks or 0",
                     p + " line 7" + item_note + "6; the missing fields read as blanks or 0",
                     p + " line 8" + item_note + "6; the missing fields read as blanks or 0",
                     p + ": 2 more item lines lacked fields; their missing fields read as blanks "
                         "or 0",
                     p + " line 2" + party_note, p + " line 3" + party_note}));
  EXPECT_EQ(SummaryOf(boxes_.notes, "item"),
            "item import of " + p +
                ": lines read 8, added 7, changed 0, up to date 0, refused 0, skipped 1, short 7");
  EXPECT_EQ(SummaryOf(boxes_.notes, "customer"),
            "customer import of " + p +
                ": lines read 2, added 1, changed 1, up to date 0, refused 0, skipped 0, short 2");
  EXPECT_FALSE(FileExists(p));
}

struct CutOffCase {
  const char* name;
  std::string file;
  Rows vendors;      // stored afterwards
  std::string note;  // the refusal, after "PATH line N: "
  bool kept;         // the file stays for the next import
};
void PrintTo(const CutOffCase& c, std::ostream* os) { *os << c.name; }

const CutOffCase kCutOffCases[] = {
    {"LastLineLacksAField",
     "VND|V1|Acme\nVND|V2",
     {{"V1"}},
     "line 2: refused: the last line has no line end and ends before field 2 of its VND record, "
     "as a file cut off while it was written; nothing of it is imported and the import file is "
     "kept",
     true},
    {"LastLineIsATagOnly",
     "VND|V1|Acme\nVND",
     {{"V1"}},
     "line 2: refused: the last line has no line end and ends before field 1 of its VND record, "
     "as a file cut off while it was written; nothing of it is imported and the import file is "
     "kept",
     true},
    // A last line that has all its fields needs no line end.
    {"CompleteLastLine", "VND|V1|Acme\nVND|V2|Bolt", {{"V1"}, {"V2"}}, "", false},
    // Only the last line can have been cut off.
    {"ShortLineWithItsLineEnd", "VND|V2\nVND|V1|Acme", {{"V1"}, {"V2"}}, "", false},
};

using CutOffTest = CaseImportTest<CutOffCase>;

TEST_P(CutOffTest, ACutOffLastLineIsRefusedAndTheFileKept) {
  const CutOffCase& c = TestCase();
  ASSERT_EQ(Import(c.file), 0);
  EXPECT_EQ(boxes_.boxes, Strings{});
  EXPECT_EQ(Query("select ID from vendor order by ID"), c.vendors);
  EXPECT_EQ(FileExists(import_path_), c.kept);
  const Strings notes = LineNotes(boxes_.notes);
  if (c.kept) {
    EXPECT_EQ(notes, (Strings{import_path_ + " " + c.note,
                              "import file " + import_path_ +
                                  " is kept: its last line is cut off, and the business system "
                                  "is to write the file again"}));
  } else {
    for (const std::string& note : notes) EXPECT_EQ(note.find("refused"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CutOffTest,
                         ::testing::Combine(::testing::ValuesIn(kAllEngines),
                                            ::testing::ValuesIn(kCutOffCases)),
                         CaseName<CutOffCase>);

// A windows-1252 file read as UTF-8, the default.
const char kWindows1252File[] =
    "VND|V1|Plain\n"
    "VND|V2|Fran\xE7ois\n"
    "CUS|C1|Caf\xE9\n";

TEST_P(LineNotesTest, TextThatIsNotUtf8IsNotedOnceAndNamesTheSetting) {
  const Status status = Import(kWindows1252File);
  const std::string hint =
      "column 12 holds bytes that are not UTF-8, as which the file is read; ForeAftFileEncoding "
      "names the file's character set, for example windows-1252";
  const Strings notes = LineNotes(boxes_.notes);
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes.front(), import_path_ + " line 2: " + hint);
  if (!store_.context().RefusesInvalidUtf8()) {
    // Stored as it is, as before; one note a run, not one a line.
    EXPECT_EQ(status, 0);
    EXPECT_EQ(notes.size(), 1u) << ::testing::PrintToString(notes);
    EXPECT_EQ(Value("select hex(Descr) from vendor where ID = 'V2'"), "4672616EE76F6973");
  } else {
    // The server refuses the bytes; the note of the refused write says why.
    EXPECT_EQ(status, -8);
    EXPECT_EQ(notes.back(), "the insert into vendor failed at import line 2; its " + hint);
    EXPECT_EQ(Query("select ID from vendor"), (Rows{{"V1"}}));
  }
}

// A pass whose store cannot be opened read nothing: it has no summary.
TEST_P(LineNotesTest, AStoreThatCannotBeOpenedGivesNoSummary) {
  auto values = ImportSettings(store_, import_path_);
  values["MySQL_DB"] = store_.context().MissingStore(dir_);
  SettingsFile settings(values);
  EXPECT_EQ(Import("VND|V1|Acme\n"), -2);
  for (const std::string& note : boxes_.notes) {
    EXPECT_EQ(note.find(" import of "), std::string::npos) << note;
  }
  EXPECT_TRUE(FileExists(import_path_));
}

// A trigger that refuses the first insert into vendor and no other: what it
// counts with is undone by no rollback (a MariaDB session variable, a
// PostgreSQL sequence). On PostgreSQL the failed insert aborts the block's
// transaction: the replay must roll it back first.
const PerEngine<std::vector<std::string>> kRefuseOnce = {
    {},
    {"CREATE TRIGGER refuse_once BEFORE INSERT ON vendor FOR EACH ROW "
     "BEGIN IF @refused IS NULL THEN SET @refused = 1; "
     "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'vendor refused once'; END IF; END"},
    {"CREATE SEQUENCE refuse_once_count",
     "CREATE FUNCTION refuse_once_check() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF "
     "nextval('refuse_once_count') = 1 THEN RAISE EXCEPTION 'vendor refused once'; END IF; "
     "RETURN NEW; END $$",
     "CREATE TRIGGER refuse_once BEFORE INSERT ON vendor FOR EACH ROW EXECUTE FUNCTION "
     "refuse_once_check()"}};

class BlockReplayNote : public ::testing::TestWithParam<Engine> {};

// A write the server refuses once, in the block's insert: the replay's
// insert gets through.
TEST_P(BlockReplayNote, AStoreFailureTheReplayGetsPastIsNotedOnce) {
  TestStore store(GetParam());
  for (const std::string& sql : kRefuseOnce.Of(GetParam())) store.Exec(sql);
  TempDir dir;
  const std::string path = dir.File("import.txt");
  WriteFile(path, "VND|V1|Acme\nXYZ|other\nVND|V2|Bolt\nVND|V3|Cog\n");
  SettingsFile settings(ImportSettings(store, path));
  CaptureSink sink;
  ImportProcessor processor;
  EXPECT_EQ(RunImportPasses(processor), 0);
  EXPECT_EQ(sink.boxes, Strings{});
  EXPECT_EQ(store.Query("select ID from vendor order by ID"), (Rows{{"V1"}, {"V2"}, {"V3"}}));
  const Strings notes = LineNotes(sink.notes);
  ASSERT_EQ(notes.size(), 2u) << ::testing::PrintToString(notes);
  EXPECT_TRUE(std::regex_match(
      notes[1],
      std::regex(path + " lines 1 to 4: the store failed while these 3 vendor records were "
                        "written as one block \\(.*vendor refused once.*\\); the block was "
                        "rolled back and written again record by record, without a failure")))
      << notes[1];
  EXPECT_FALSE(FileExists(path));
}

// A block written record by record by design, or by a store failure that
// the replay meets too, has no such note.
TEST_P(BlockReplayNote, NoNoteWhereTheReplayIsByDesignOrFailsToo) {
  TestStore store(GetParam());
  TempDir dir;
  const std::string path = dir.File("import.txt");
  WriteFile(path,
            "VND|V1|Acme\nVND|\xC3\x84"
            "1|Umlaut\nVND|V3|Cog\n");
  SettingsFile settings(ImportSettings(store, path));
  {
    CaptureSink sink;
    ImportProcessor processor;
    EXPECT_EQ(RunImportPasses(processor), 0);
    EXPECT_EQ(store.QueryValue("select count(*) from vendor"), "3");
    EXPECT_EQ(LineNotes(sink.notes), Strings{});
  }
  WriteFile(path, "VND|V4|Acme\n");
  store.AddRefusingTrigger("refuse_always", "INSERT", "vendor", "1 = 1", "vendor refused");
  CaptureSink sink;
  ImportProcessor processor;
  EXPECT_EQ(RunImportPasses(processor), -8);
  EXPECT_EQ(LineNotes(sink.notes), Strings{"the insert into vendor failed at import line 1"});
}

INSTANTIATE_TEST_SUITE_P(Engines, LineNotesTest, ::testing::ValuesIn(kAllEngines), EngineParamName);
INSTANTIATE_TEST_SUITE_P(Servers, BlockReplayNote, ::testing::ValuesIn(ServerEngines()),
                         EngineParamName);

}  // namespace
}  // namespace palvo::testing
