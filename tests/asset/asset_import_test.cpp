// The asset Fore on real stores: its three passes, the record updates and
// their hand-held flags, and every way a pass fails.
#include "asset/import/asset_import.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/asset/asset_fixture.h"

namespace palvo::asset {
namespace {

using palvo::testing::ImportFields;
using palvo::testing::ImportText;
using Rows = std::vector<std::string>;

// Ends each line with CR LF, the last one included, so nothing built here counts as a file cut off
// in its last line. Cases that need a missing line end call ImportText directly, which adds none.
std::string Lines(const std::vector<ImportFields>& lines) {
  std::string text;
  for (const ImportFields& line : lines) text += ImportText(line) + "\r\n";
  return text;
}

// Runs the whole Fore against the fixture's store and reads the results back as text rows, columns
// joined by '|' and a null shown as NULL. A test seeds the store first, then calls Fore or
// RunRepeat, then compares rows, flags, boxes and notes.
class AssetImportTest : public palvo::testing::AssetFixture {
 public:
  // Overwrites the import file before running, so a test that has removed or altered that file
  // itself must call RunRepeat instead.
  Status Fore(const std::string& content) {
    palvo::testing::WriteFile(import_path, content);
    return RunRepeat();
  }
  // Runs on the import file as it stands. The processor is new on each call, so what a second run
  // finds up to date can only come from the store and the file, not from memory of the first run.
  Status RunRepeat() {
    AssetImportProcessor processor;
    return RunAssetImport(processor);
  }
  // Sorted by number rather than by key, so the expected rows do not depend on the order in which
  // elements were added. UniqueID is left out; the flagged PCUIDs show which keys were given.
  Rows Config() const {
    return store.Rows(
        "select ConfigID, ElementID, ElementText from config order by ConfigID, ElementID");
  }
  // Gives one row per hand-held, not per element: element 1 with change rows for hand-helds 1 and
  // 2 appears as "1", "1" once flagged.
  Rows FlaggedConfig() const {
    return store.Rows("select PCUID from hhmodconfig where ModiAttrib = 1 order by PCUID");
  }
  // Sorted by UniqueID, so new assets come after the seeded ones. Only the identifying columns and
  // those the import fills are listed; the two tests that select * cover the rest.
  Rows Master() const {
    return store.Rows(
        "select UniqueID, ModuleCode, Version, ID, DeptID, LocationID, Descr, ModelNo, SerialNo "
        "from master001 order by UniqueID");
  }
  Rows FlaggedMaster() const {
    return store.Rows("select PCUID from hhmodmaster001 where ModiAttrib = 1 order by PCUID");
  }
};

// Locations and departments: which lines are applied, and which rows are
// written and flagged.
struct ConfigCase {
  // Becomes the last part of the test's name, so it must be unique within the suite and hold only
  // letters, digits and underscores.
  const char* name;
  // Raw text rather than a list of fields, so that a case can hold blank, short, overlong or
  // unterminated lines.
  std::string file;
  Rows config;   // ConfigID|ElementID|ElementText after Fore
  Rows flagged;  // PCUIDs of hhmodconfig with ModiAttrib 1
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure
// instead of a dump of its bytes.
void PrintTo(const ConfigCase& c, std::ostream* os) { *os << c.name; }

// Rows 1 (location 12 "Office") and 2 (department 7 "Finance"), each with a
// change row for two hand-helds, and change rows for the next two keys.
const std::string kKnownElements =
    "insert into config (UniqueID, ConfigID, ElementID, ElementText) values "
    "(1, 257, 12, 'Office'), (2, 258, 7, 'Finance');"
    "insert into hhmodconfig (HandHeldID, PCUID, ModiAttrib) values "
    "(1, 1, 0), (2, 1, 0), (1, 2, 0), (2, 2, 0), (1, 3, 0), (1, 4, 0);";

class ConfigImportTest : public AssetImportTest,
                         public ::testing::WithParamInterface<ConfigCase> {};

// Flagging updates change rows that exist already and adds none, which is why the seed holds rows
// for keys 3 and 4 before any such element does. The location pass runs first, so a new location
// takes key 3 and a new department key 4.
TEST_P(ConfigImportTest, AppliesLocationsAndDepartments) {
  store.Exec(kKnownElements);
  EXPECT_EQ(Fore(GetParam().file), 0);
  EXPECT_EQ(Config(), GetParam().config);
  EXPECT_EQ(FlaggedConfig(), GetParam().flagged);
  EXPECT_EQ(sink.boxes, Rows{});
}

// A line is skipped when its number equals that of the line just before it, not when it was seen
// anywhere earlier: departments 7, 9, 7 apply all three, and the last text wins. The remembered
// number starts at -1, so leading lines numbered -1 are skipped, while a -1 after 7 is applied.
// Numbers are read up to the first character that is no digit: "12ab" gives 12 and "zz" gives 0.
// In the overlong case the 400 spaces spill into a second line, which reads as number 0 with empty
// text.
INSTANTIATE_TEST_SUITE_P(
    Lines, ConfigImportTest,
    ::testing::Values(ConfigCase{"UnchangedIsNotWrittenNorFlagged",
                                 Lines({{"A1", "7", "Finance", "", "12", "Office"}}),
                                 {"257|12|Office", "258|7|Finance"},
                                 {}},
                      ConfigCase{"LetterCaseChangeIsRewrittenAndFlagged",
                                 Lines({{"A1", "7", "FINANCE", "", "12", "office"}}),
                                 {"257|12|office", "258|7|FINANCE"},
                                 {"1", "1", "2", "2"}},
                      ConfigCase{"NewElementsAreFlaggedWithTheirNewKeys",
                                 Lines({{"A1", "9", "Sales", "", "30", "Store"}}),
                                 {"257|12|Office", "257|30|Store", "258|7|Finance", "258|9|Sales"},
                                 {"3", "4"}},
                      ConfigCase{"RepeatedNumberAppliedForItsFirstLineOnly",
                                 Lines({{"A1", "9", "Sales", "", "30", "Store"},
                                        {"A2", "9", "Sales East", "", "30", "Store East"},
                                        {"A3", "7", "Finance", "", "12", "Office"}}),
                                 {"257|12|Office", "257|30|Store", "258|7|Finance", "258|9|Sales"},
                                 {"3", "4"}},
                      ConfigCase{
                          "SameNumberAfterAnotherAppliedAgain",
                          Lines({{"A1", "7", "Finance", "", "12", "Office"},
                                 {"A2", "9", "Sales", "", "30", "Store"},
                                 {"A3", "7", "Accounts", "", "12", "Head Office"}}),
                          {"257|12|Head Office", "257|30|Store", "258|7|Accounts", "258|9|Sales"},
                          {"1", "1", "2", "2", "3", "4"}},
                      ConfigCase{"MinusOneOnFirstLinesMatchesStartValue",
                                 Lines({{"A1", "-1", "First", "", "-1", "First"},
                                        {"A2", "-1", "Second", "", "-1", "Second"},
                                        {"A3", "7", "Finance", "", "12", "Office"},
                                        {"A4", "-1", "Later", "", "-1", "Later"}}),
                                 {"257|-1|Later", "257|12|Office", "258|-1|Later", "258|7|Finance"},
                                 {"3", "4"}},
                      ConfigCase{"BlankAndShortLinesCountAsNumberZero",
                                 "\r\n" + std::string("A1          00007Finance\r\n"),
                                 {"257|0|", "257|12|Office", "258|0|", "258|7|Finance"},
                                 {"3", "4"}},
                      ConfigCase{"DigitsFollowedByLettersAndLettersOnly",
                                 Lines({{"A1", "7x", "Finance", "", "12ab", "Office"},
                                        {"A2", "abc", "None", "", "zz", "None"}}),
                                 {"257|0|None", "257|12|Office", "258|0|None", "258|7|Finance"},
                                 {"3", "4"}},
                      ConfigCase{"LineOver499CharactersIsTwoLines",
                                 ImportText({"A1", "7", "Finance", "", "12", "Office"}) +
                                     std::string(400, ' ') + "\r\n",
                                 {"257|0|", "257|12|Office", "258|0|", "258|7|Finance"},
                                 {"3", "4"}},
                      ConfigCase{"LastLineWithoutLineFeedKeepsLastCharacter",
                                 ImportText({"A1", "7", "Finance", "", "12", "Offices"}),
                                 {"257|12|Offices", "258|7|Finance"},
                                 {"1", "1"}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Locations and departments share one table and one run of keys, so in an empty store location 12
// gets key 1 and department 7 key 2. ElementMemo and Descr are stored as empty text, but
// ElementDate stays null.
TEST_F(AssetImportTest, NewElementIsWrittenWithItsDefaults) {
  EXPECT_EQ(Fore(Lines({{"A1", "7", "Finance", "", "12", "Office"}})), 0);
  EXPECT_EQ(store.Rows("select UniqueID, ConfigID, ElementID, ElementType, ElementText, "
                       "ElementMemo, ElementLong, ElementDate, Descr, DeletedRecord from config "
                       "order by UniqueID"),
            (Rows{"1|257|12|1|Office||0|NULL||0", "2|258|7|1|Finance||0|NULL||0"}));
}

// Assets: new rows, changed rows and their flags.
struct AssetCase {
  const char* name;
  // SQL run straight after the insert of asset 10 and before Fore; empty where that asset is
  // enough.
  std::string setup;
  std::vector<ImportFields> lines;
  Rows master;   // UniqueID|ModuleCode|Version|ID|DeptID|LocationID|Descr|ModelNo|SerialNo
  Rows flagged;  // PCUIDs of hhmodmaster001 with ModiAttrib 1
};

void PrintTo(const AssetCase& c, std::ostream* os) { *os << c.name; }

// Asset 10, "A1", with change rows for itself and for the next key.
const std::string kKnownAsset =
    "insert into master001 (UniqueID, ModuleCode, Version, ID, DeptID, LocationID, Descr, "
    "ModelNo, SerialNo) values (10, 1, 0, 'A1', 7, 12, 'Laptop', 'LX-14', 'SN1');"
    "insert into hhmodmaster001 (HandHeldID, PCUID, ModiAttrib) values (1, 10, 0), (1, 11, 0);";
// Matches asset 10 in each compared field, so a case changes just the field it is about. The
// department and location names are empty, so the earlier passes add elements 7 and 12 without
// text.
const ImportFields kA1{"A1", "7", "", "Laptop", "12", "", "LX-14", "SN1"};

// Takes the fields by value, so the shared kA1 stays as it is. Calls can be nested to change
// several fields, as in the cases that set another asset number and one compared field.
ImportFields With(ImportFields fields, std::string ImportFields::*field, std::string value) {
  fields.*field = std::move(value);
  return fields;
}

class AssetUpdateTest : public AssetImportTest, public ::testing::WithParamInterface<AssetCase> {};

// The location and department passes run on the same lines and write to config, which is not
// compared here. The empty list of boxes still proves that those passes reported nothing.
TEST_P(AssetUpdateTest, AppliesAssets) {
  store.Exec(kKnownAsset + GetParam().setup);
  EXPECT_EQ(Fore(Lines(GetParam().lines)), 0);
  EXPECT_EQ(Master(), GetParam().master);
  EXPECT_EQ(FlaggedMaster(), GetParam().flagged);
  EXPECT_EQ(sink.boxes, Rows{});
}

// A new asset takes the highest key plus one, 11 after 10, and is not flagged although a change
// row for 11 is waiting; only a changed asset is. Comparison is exact, so "laptop" differs from
// "Laptop". Asset 30 has null department, location, model and serial number against 0 and empty
// text in the file: its description is rewritten and the nulls stay. The asset number holding
// quotes and an "or" matches no row and is added as key 31. An asset is found by number, module 1
// and version 0 together, so rows 40 and 41 are left alone.
INSTANTIATE_TEST_SUITE_P(
    Lines, AssetUpdateTest,
    ::testing::Values(
        AssetCase{
            "UnchangedIsNotWrittenNorFlagged", "", {kA1}, {"10|1|0|A1|7|12|Laptop|LX-14|SN1"}, {}},
        AssetCase{"NewAssetIsAddedAndNotFlagged",
                  "",
                  {kA1, {"B2", "8", "", "Desk", "13", "", "", "D-1"}},
                  {"10|1|0|A1|7|12|Laptop|LX-14|SN1", "11|1|0|B2|8|13|Desk||D-1"},
                  {}},
        AssetCase{"SerialNumberChangeIsRewrittenAndFlagged",
                  "",
                  {With(kA1, &ImportFields::serial_no, "SN2")},
                  {"10|1|0|A1|7|12|Laptop|LX-14|SN2"},
                  {"10"}},
        AssetCase{
            "EachComparedFieldCounts",
            "insert into master001 (UniqueID, ModuleCode, Version, ID, DeptID, "
            "LocationID, Descr, ModelNo, SerialNo) values "
            "(20, 1, 0, 'D', 7, 12, 'Laptop', 'LX-14', 'SN1'), "
            "(21, 1, 0, 'L', 7, 12, 'Laptop', 'LX-14', 'SN1'), "
            "(22, 1, 0, 'M', 7, 12, 'Laptop', 'LX-14', 'SN1');"
            "insert into hhmodmaster001 (HandHeldID, PCUID) values (1, 20), (1, 21), "
            "(1, 22);",
            {With(With(kA1, &ImportFields::asset_number, "D"), &ImportFields::dept_number, "8"),
             With(With(kA1, &ImportFields::asset_number, "L"), &ImportFields::location_number,
                  "13"),
             With(With(kA1, &ImportFields::asset_number, "M"), &ImportFields::model_no, "LX-15"),
             With(kA1, &ImportFields::descr, "laptop")},
            {"10|1|0|A1|7|12|laptop|LX-14|SN1", "20|1|0|D|8|12|Laptop|LX-14|SN1",
             "21|1|0|L|7|13|Laptop|LX-14|SN1", "22|1|0|M|7|12|Laptop|LX-15|SN1"},
            {"10", "20", "21", "22"}},
        AssetCase{"QuoteInAssetNumberIsFoundAndKept",
                  "insert into master001 (UniqueID, ModuleCode, Version, ID, Descr) values "
                  "(30, 1, 0, 'O''B-1', 'Old');"
                  "insert into hhmodmaster001 (HandHeldID, PCUID) values (1, 30);",
                  {{"O'B-1", "0", "", "Chair"}, {"X' or '1'='1", "0", "", "Stool"}},
                  {"10|1|0|A1|7|12|Laptop|LX-14|SN1", "30|1|0|O'B-1|NULL|NULL|Chair|NULL|NULL",
                   "31|1|0|X' or '1'='1|0|0|Stool||"},
                  {"30"}},
        AssetCase{"RowsOfOtherModulesOrVersionsAreNotTheAsset",
                  "insert into master001 (UniqueID, ModuleCode, Version, ID, Descr) values "
                  "(40, 2, 0, 'C3', 'Other module'), (41, 1, 1, 'C3', 'Other version');"
                  "insert into hhmodmaster001 (HandHeldID, PCUID) values (1, 40), (1, 41);",
                  {{"C3", "1", "", "Cabinet"}},
                  {"10|1|0|A1|7|12|Laptop|LX-14|SN1", "40|2|0|C3|NULL|NULL|Other module|NULL|NULL",
                   "41|1|1|C3|NULL|NULL|Other version|NULL|NULL", "42|1|0|C3|1|0|Cabinet||"},
                  {}},
        AssetCase{"BlankLineIsAnAssetWithEmptyNumber",
                  "",
                  {kA1, {}},
                  {"10|1|0|A1|7|12|Laptop|LX-14|SN1", "11|1|0||0|0|||"},
                  {}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The table begins with module code, version and key, so "1|0|1" is module 1, version 0 and the
// first key in an empty store. The expected row follows the table's column order and changes with
// it.
TEST_F(AssetImportTest, NewAssetIsWrittenWithItsDefaults) {
  EXPECT_EQ(Fore(Lines({{"A1", "7", "", "Laptop", "12", "", "LX-14", "SN1"}})), 0);
  EXPECT_EQ(store.Rows("select * from master001"),
            Rows{"1|0|1|7|12|0|0|0|NULL|NULL|A1|Laptop|LX-14|SN1||0"});
}

// The insert names no columns, so it must give a value for each one in table order. The leading 1
// and 0 are the module and version by which Fore finds the asset, and 5 is its key. The import
// replaces 7, 12 and the three texts; 3, 4, 9, both dates and the notes must come through
// untouched.
TEST_F(AssetImportTest, ChangedAssetKeepsItsOtherColumns) {
  store.Exec(
      "insert into master001 values (1, 0, 5, 7, 12, 3, 4, 9, '2023-01-02 03:04:05', "
      "'2024-05-06 07:08:09', 'A1', 'Laptop', 'LX-14', 'SN1', 'notes', 0)");
  EXPECT_EQ(Fore(Lines({{"A1", "8", "", "Notebook", "13", "", "LX-15", "SN2"}})), 0);
  EXPECT_EQ(store.Rows("select * from master001"),
            Rows{"1|0|5|8|13|3|4|9|2023-01-02 03:04:05|2024-05-06 07:08:09|A1|Notebook|LX-15|SN2|"
                 "notes|0"});
}

// The change rows are added between the two runs on purpose. New elements are flagged when they
// are added, so rows present during the first run would carry its flags and hide whether the
// second run set any.
TEST_F(AssetImportTest, SecondForeFindsEverythingUpToDate) {
  const std::string file = Lines({{"A1", "7", "Finance", "Laptop", "12", "Office"}});
  EXPECT_EQ(Fore(file), 0);
  store.Exec(
      "insert into hhmodconfig (HandHeldID, PCUID) values (1, 1), (1, 2);"
      "insert into hhmodmaster001 (HandHeldID, PCUID) values (1, 1);");
  EXPECT_EQ(RunRepeat(), 0);
  EXPECT_EQ(store.Count("config"), 2);
  EXPECT_EQ(store.Count("master001"), 1);
  EXPECT_EQ(FlaggedConfig(), Rows{});
  EXPECT_EQ(FlaggedMaster(), Rows{});
  EXPECT_TRUE(palvo::testing::FileExists(import_path));  // never deleted
}

// The notes of the passes without their timing (", in 0.00 s").
Rows Summaries(const Rows& notes) {
  Rows summaries;
  // Searches from the end, so a path that itself contains ", in " is not cut. A note without that
  // mark is kept whole, since substr with npos takes everything, and the result keeps the same
  // indexes as the notes given.
  for (const std::string& note : notes) summaries.push_back(note.substr(0, note.rfind(", in ")));
  return summaries;
}

// A pass's summary without its timing: every line read is added, changed,
// up to date, refused or skipped.
std::string Summary(const std::string& kind, const std::string& path, int read, int added,
                    int changed, int up_to_date, int refused, int skipped, int short_lines = 0) {
  // Checks the expectation itself, so a miscounted test fails here with the pass named. Short
  // lines stay out of the sum because such a line is also counted by its outcome: "garbage" is
  // both added and short.
  EXPECT_EQ(read, added + changed + up_to_date + refused + skipped) << kind;
  return kind + " import of " + path + ": lines read " + std::to_string(read) + ", added " +
         std::to_string(added) + ", changed " + std::to_string(changed) + ", up to date " +
         std::to_string(up_to_date) + ", refused " + std::to_string(refused) + ", skipped " +
         std::to_string(skipped) + ", short " + std::to_string(short_lines);
}

// Lines two and three repeat location 12, so the location pass adds one and skips two. Departments
// run 7, 7, 8: two added, one skipped. Assets are not skipped by number, so A1 is changed and B2
// and C3 are added. Each pass counts all three lines anew.
TEST_F(AssetImportTest, EveryPassEndsWithItsSummary) {
  store.Exec(kKnownAsset);
  const std::string file = Lines({With(kA1, &ImportFields::serial_no, "SN2"),
                                  {"B2", "7", "Finance", "Desk", "12", "Office"},
                                  {"C3", "8", "Sales", "Chair", "12", "Office"}});
  EXPECT_EQ(Fore(file), 0);
  EXPECT_EQ(Summaries(sink.notes), (Rows{Summary("location", import_path, 3, 1, 0, 0, 0, 2),
                                         Summary("department", import_path, 3, 2, 0, 0, 0, 1),
                                         Summary("asset", import_path, 3, 2, 1, 0, 0, 0)}));
  // The sink gathers notes over all runs of a test; without this the second run's summaries would
  // follow the first three.
  sink.notes.clear();
  // Makes the store differ from the file in department 8 alone. The second run then finds 7 up to
  // date, skips its repeat and changes 8 back to "Sales".
  store.Exec("update config set ElementText = 'Accounts' where ConfigID = 258 and ElementID = 8");
  EXPECT_EQ(RunRepeat(), 0);
  EXPECT_EQ(Summaries(sink.notes), (Rows{Summary("location", import_path, 3, 0, 0, 1, 0, 2),
                                         Summary("department", import_path, 3, 0, 1, 1, 0, 1),
                                         Summary("asset", import_path, 3, 0, 0, 3, 0, 0)}));
  EXPECT_EQ(sink.boxes, Rows{});
}

// "garbage" is stored as the rules give it (an asset in department and
// location 0), but said; a last line cut off before a field of its pass is
// refused in that pass.
TEST_F(AssetImportTest, ShortLinesAreNotedAndACutOffLastLineIsRefused) {
  // Columns count from 1 and the location number begins at column 108, so 100 characters hold the
  // department fields but no location.
  const std::string cut = ImportText(kA1).substr(0, 100);  // ends in the description
  // Three lines of different kinds: a short one with a line end, a complete one, and a cut one
  // without a line end. Only the missing line end makes a short line refused instead of stored.
  EXPECT_EQ(Fore("garbage\r\n" + Lines({kA1}) + cut), 0);
  EXPECT_EQ(sink.boxes, Rows{});
  // Asset A1 comes from the complete second line; the cut third line repeats its number but must
  // add or change nothing.
  EXPECT_EQ(
      store.Rows("select ID || '|' || DeptID || '|' || LocationID from master001 order by ID"),
      (Rows{"A1|7|12", "garbage|0|0"}));
  const std::string line = "asset import file " + import_path + ", line ";
  const std::string cut_note =
      "refused: the last line has no line end and ends before the location number (column "
      "108), as a file cut off while it was written; it is not imported";
  // Notes come pass by pass in line order, each pass ending with its summary: indexes 0 to 2 are
  // the location pass, 3 and 4 the department pass, 5 to 7 the asset pass.
  EXPECT_EQ(sink.notes[0], line +
                               "1: short: the line ends before the location number (column "
                               "108); the fields it does not reach read as empty or 0");
  EXPECT_EQ(sink.notes[1], line + "3: " + cut_note);
  // Numbers 0 and 12 are added and the cut line is refused. It does not also count as short, so
  // short is 1 and not 2.
  EXPECT_EQ(Summaries(sink.notes)[2], Summary("location", import_path, 3, 2, 0, 0, 1, 0, 1));
  // The note names the first field of the pass that the line does not reach. "garbage" has 7
  // characters, so here that is the department number at column 13, while the location pass named
  // column 108.
  EXPECT_EQ(sink.notes[3], line +
                               "1: short: the line ends before the department number (column "
                               "13); the fields it does not reach read as empty or 0");
  // The department pass reaches all of the cut line's fields.
  EXPECT_EQ(Summaries(sink.notes)[4], Summary("department", import_path, 3, 2, 0, 0, 0, 1, 1));
  EXPECT_EQ(sink.notes[5], line +
                               "1: short: the line ends before the department number (column "
                               "13); the fields it does not reach read as empty or 0");
  EXPECT_EQ(sink.notes[6], line + "3: " + cut_note);
  EXPECT_EQ(Summaries(sink.notes)[7], Summary("asset", import_path, 3, 2, 0, 0, 1, 0, 1));
  // Fixes the total, so an extra note after the last summary would also fail.
  EXPECT_EQ(sink.notes.size(), 8u);
}

// A file read as UTF-8 that is not: stored as it is, one note a run.
TEST_F(AssetImportTest, TextThatIsNotUtf8IsNotedOnceARun) {
  // The description starts at column 48, so the stray byte after "Caf" is in column 51. The second
  // line has such bytes too, in its model number, but must not bring another note.
  EXPECT_EQ(Fore(Lines({With(kA1, &ImportFields::descr, "Caf\xE9"),
                        With(With(kA1, &ImportFields::asset_number, "B2"), &ImportFields::model_no,
                             "\xE9t\xE9")})),
            0);
  EXPECT_EQ(store.Rows("select hex(Descr) from master001 where ID = 'A1'"), Rows{"436166E9"});
  // The note precedes even the location summary, although the location pass stores no description:
  // the bytes are checked over the whole line.
  EXPECT_EQ(sink.notes[0],
            "asset import file " + import_path +
                ", line 1: column 51 holds bytes that are not UTF-8, as which the file is read; "
                "ForeAftFileEncoding names the file's character set, for example windows-1252");
  EXPECT_EQ(sink.notes.size(), 4u);  // and the three summaries
}

// The location and department passes do not touch master001 and still succeed. An asset that
// cannot be looked up counts as refused and leaves the status at 0.
TEST_F(AssetImportTest, FailedAssetsAreCountedInTheSummary) {
  palvo::testing::WriteFile(import_path, Lines({kA1}));
  store.Exec("drop table master001");
  EXPECT_EQ(RunRepeat(), 0);
  // An assertion that stops the test, since reading index 2 of a shorter list would be undefined.
  ASSERT_EQ(sink.notes.size(), 3u);
  EXPECT_EQ(Summaries(sink.notes)[2], Summary("asset", import_path, 1, 0, 0, 0, 1, 0));
}

// The first pass already fails on the store and ends Fore, so this note stands alone, without
// summaries. The reason after the colon is SQLite's own message.
TEST_F(AssetImportTest, StoreThatCannotBeOpenedIsNotedWithItsPathAndReason) {
  palvo::testing::WriteFile(store.path(), "not a database at all\n");
  EXPECT_EQ(Fore(Lines({kA1})), -2);
  EXPECT_EQ(sink.notes,
            Rows{"the asset store " + store.path() + " cannot be opened: file is not a database"});
}

// A text holding a NUL byte is written whole and read back whole, so an
// unchanged line writes nothing on the next run.
TEST_F(AssetImportTest, TextWithNulByteIsKeptWholeAndNotRewritten) {
  // The length is needed: built from the literal alone, the string would stop at the NUL and hold
  // just "Lap".
  const std::string descr("Lap\0top", 7);
  EXPECT_EQ(Fore(Lines({With(kA1, &ImportFields::descr, descr)})), 0);
  EXPECT_EQ(store.Rows("select hex(Descr) from master001"), Rows{"4C617000746F70"});
  // Added after the first run, so that a needless rewrite in the second would show as a flag on
  // key 1.
  store.Exec("insert into hhmodmaster001 (HandHeldID, PCUID) values (1, 1)");
  sink.notes.clear();
  EXPECT_EQ(RunRepeat(), 0);
  EXPECT_EQ(FlaggedMaster(), Rows{});
  EXPECT_EQ(Summaries(sink.notes).back(), Summary("asset", import_path, 1, 0, 0, 1, 0, 0));
  EXPECT_EQ(store.Rows("select hex(Descr) from master001"), Rows{"4C617000746F70"});
}

// A pass that fails ends Fore with its status after the box naming it.
struct FailureCase {
  const char* name;
  // Receives the fixture because the store and the import path exist only once a test runs, long
  // after the list of cases is set up.
  std::function<void(AssetImportTest&)> setup;
  Status status;
  Rows boxes;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

// Gives each pass one thing to do: location 12, department 7 and asset A1.
const std::string kOneLine = Lines({{"A1", "7", "Finance", "Laptop", "12", "Office"}});
// Locations come first, so a fault that any pass would meet, such as a missing file or store, is
// reported under this name, and once only, because Fore ends there.
const char* kLocationFailed = "Caught Error from import->Process(eTabLocation)";

class ForeFailures : public AssetImportTest, public ::testing::WithParamInterface<FailureCase> {};

// The setup comes after the file is written, so it can remove or replace it. Calling Fore here
// would write the file again and undo that.
TEST_P(ForeFailures, StatusAndBoxes) {
  palvo::testing::WriteFile(import_path, kOneLine);
  GetParam().setup(*this);
  EXPECT_EQ(RunRepeat(), GetParam().status);
  EXPECT_EQ(sink.Boxes(), GetParam().boxes);
}

// The statuses tell the causes apart: -12 for no import file, -13 for an empty one, -2 for a store
// that cannot be opened, -3 for a failed query and -8 for a failed write. A missing store is an
// error and is not created anew. Failures in the location and department passes end Fore, but a
// failed asset lookup only costs its line, so the last case ends with 0.
INSTANTIATE_TEST_SUITE_P(
    Passes, ForeFailures,
    ::testing::Values(
        FailureCase{"NoImportFile",
                    [](AssetImportTest& fixture) { std::remove(fixture.import_path.c_str()); },
                    -12,
                    {kLocationFailed}},
        FailureCase{
            "EmptyImportFile",
            [](AssetImportTest& fixture) { palvo::testing::WriteFile(fixture.import_path, ""); },
            -13,
            {kLocationFailed}},
        FailureCase{"MissingStore",
                    [](AssetImportTest& fixture) { std::remove(fixture.store.path().c_str()); },
                    -2,
                    {kLocationFailed}},
        FailureCase{"StoreNotADatabase",
                    [](AssetImportTest& fixture) {
                      palvo::testing::WriteFile(fixture.store.path(), "not a database at all\n");
                    },
                    -2,
                    {kLocationFailed}},
        FailureCase{"EmptyPathSetting",
                    [](AssetImportTest& fixture) {
                      // Write replaces the whole settings file, so the entries that stay the same
                      // must be given again; one left out would bring a box of its own.
                      fixture.settings.Write({{"DBType", "Access"},
                                              {"Path", ""},
                                              {"ForeAftDll", "assetlink.so"},
                                              {"ForeAftImportFile", fixture.import_path},
                                              {"ForeAftExportFile", fixture.export_path}});
                    },
                    -2,
                    {"Path is empty", kLocationFailed}},
        // The store is opened on Path only, which the other groups do not read.
        FailureCase{"DBTypeOtherThanAccess",
                    [](AssetImportTest& fixture) {
                      // Path names a good store and the MySQL group is complete, so no setting is
                      // missing and the pass's own box is the only one expected.
                      fixture.settings.Write({{"DBType", "MySQL"},
                                              {"MySQL_DB", fixture.store.path()},
                                              {"MySQL_Driver", "SQLite3"},
                                              {"MySQL_PWD", "pw"},
                                              {"MySQL_Server", "localhost"},
                                              {"MySQL_UID", "palvo"},
                                              {"Path", fixture.store.path()},
                                              {"ForeAftDll", "assetlink.so"},
                                              {"ForeAftImportFile", fixture.import_path},
                                              {"ForeAftExportFile", fixture.export_path}});
                    },
                    -2,
                    {kLocationFailed}},
        FailureCase{"LocationQueryFails",
                    [](AssetImportTest& fixture) { fixture.store.Exec("drop table config"); },
                    -3,
                    {"Palvo conduit: Failure: SELECT * from config where ConfigID = 257 and "
                     "ElementID = 12",
                     "Source: SQLite Error: no such table: config", kLocationFailed}},
        FailureCase{"DepartmentWriteFails",
                    [](AssetImportTest& fixture) {
                      // The trigger lets location 12 in and rejects only departments, so the
                      // failure falls in the second pass. The box quotes the query that looked the
                      // element up, not the insert that failed.
                      fixture.store.Exec(
                          "create trigger no_departments before insert on config "
                          "when new.ConfigID = 258 begin select raise(abort, 'no departments'); "
                          "end");
                    },
                    -8,
                    {"Palvo conduit: Failure: SELECT * from config where ConfigID = 258 and "
                     "ElementID = 7",
                     "Source: SQLite Error: no departments",
                     "Caught Error from import->Process(eDepartment)"}},
        FailureCase{"AssetFailuresDoNotEndThePass",
                    [](AssetImportTest& fixture) {
                      // Two assets, so that the second pair of boxes proves the pass went on after
                      // the first failure. B2 ends before its location number but has a line end,
                      // so it is not refused.
                      palvo::testing::WriteFile(fixture.import_path,
                                                kOneLine + Lines({{"B2", "7", "Finance", "Desk"}}));
                      fixture.store.Exec("drop table master001");
                    },
                    0,
                    {"Palvo conduit: Failure: SELECT * from master001 where ID = ? and "
                     "ModuleCode = 1 and Version = 0",
                     "Source: SQLite Error: no such table: master001",
                     "Palvo conduit: Failure: SELECT * from master001 where ID = ? and "
                     "ModuleCode = 1 and Version = 0",
                     "Source: SQLite Error: no such table: master001"}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Every pass reads the settings anew, and shows their boxes anew.
TEST_F(AssetImportTest, SettingsBoxesAppearInEveryPass) {
  // Leaves out the export file, which the import does not need: the gap is reported but the asset
  // is still added.
  settings.Write({{"DBType", "Access"},
                  {"Path", store.path()},
                  {"ForeAftDll", "assetlink.so"},
                  {"ForeAftImportFile", import_path}});
  EXPECT_EQ(Fore(kOneLine), 0);
  // The count-and-value constructor: three equal boxes, one for each pass.
  EXPECT_EQ(sink.Boxes(), Rows(3, "ForeAftExportFile not in registry"));
  EXPECT_EQ(store.Count("master001"), 1);
}

TEST_F(AssetImportTest, StoreLockedByAnotherProgram) {
  sqlite3* locker = nullptr;
  ASSERT_EQ(sqlite3_open_v2(store.path().c_str(), &locker, SQLITE_OPEN_READWRITE, nullptr),
            SQLITE_OK);
  // The exclusive transaction of this second connection keeps other connections from reading the
  // store, so Fore gets the same status as for a store that cannot be opened.
  ASSERT_EQ(sqlite3_exec(locker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(Fore(kOneLine), -2);
  EXPECT_EQ(sink.boxes, Rows{kLocationFailed});
  // Closing the connection rolls its open transaction back and frees the lock before the fixture
  // is torn down.
  sqlite3_close(locker);
}

// A flag the database rejects is reported and undone on its own; the row it
// belongs to is kept.
TEST_F(AssetImportTest, MissingChangeTableIsReportedAndRowKept) {
  // Takes away only the table of flags. Both new elements, keys 1 and 2, fail to be flagged, each
  // with its own pair of boxes, and the passes go on to status 0.
  store.Exec("drop table hhmodconfig");
  EXPECT_EQ(Fore(kOneLine), 0);
  EXPECT_EQ(Config(), (Rows{"257|12|Office", "258|7|Finance"}));
  EXPECT_EQ(sink.boxes, (Rows{"Palvo conduit: Failure: update hhmodconfig set ModiAttrib = 1 "
                              "where PCUID = 1",
                              "Source: SQLite Error: no such table: hhmodconfig",
                              "Palvo conduit: Failure: update hhmodconfig set ModiAttrib = 1 "
                              "where PCUID = 2",
                              "Source: SQLite Error: no such table: hhmodconfig"}));
}

TEST_F(AssetImportTest, RejectedFlagIsUndoneWholeAndRowKept) {
  // In SQLite, raise(fail) stops the statement but keeps what it has already changed. The flag of
  // hand-held 1 and the trace row could therefore survive unless the import undoes the whole flag
  // update itself.
  store.Exec(kKnownAsset +
             "insert into hhmodmaster001 (HandHeldID, PCUID, ModiAttrib) values (2, 10, 0);"
             "create trigger flag_check before update on hhmodmaster001 when old.HandHeldID = 2 "
             "begin insert into detail001 (AssetID) values ('trace'); "
             "select raise(fail, 'hand-held 2 is retired'); end;");
  EXPECT_EQ(Fore(Lines({With(kA1, &ImportFields::serial_no, "SN2")})), 0);
  EXPECT_EQ(Master(), Rows{"10|1|0|A1|7|12|Laptop|LX-14|SN2"});
  // Both flags must be 0: hand-held 1 may not stay flagged when the update failed at hand-held 2.
  EXPECT_EQ(store.Rows("select HandHeldID, ModiAttrib from hhmodmaster001 where PCUID = 10 "
                       "order by HandHeldID"),
            (Rows{"1|0", "2|0"}));
  EXPECT_EQ(store.Count("detail001"), 0);
  // Guards the index below: with fewer than two boxes, the unsigned size minus 2 would wrap to a
  // huge number.
  ASSERT_GE(sink.boxes.size(), 2u);
  EXPECT_EQ(sink.boxes[sink.boxes.size() - 2],
            "Palvo conduit: Failure: update hhmodmaster001 set ModiAttrib = 1 where PCUID = 10");
  EXPECT_EQ(sink.boxes.back(), "Source: SQLite Error: hand-held 2 is retired");
}

// A write that fails leaves nothing of itself behind, not even what its
// triggers did before the failure, and ends the pass with its status: the
// lines after it are left for the next run.
TEST_F(AssetImportTest, FailedWriteLeavesNothingHalfWritten) {
  // The trigger sets flags and adds a trace row before it fails, and raise(fail) leaves both in
  // place, so only a rollback by the import can remove them.
  store.Exec(kKnownAsset +
             "create trigger rename_check before update on master001 when new.Descr = 'Bad' "
             "begin update hhmodmaster001 set ModiAttrib = 1; "
             "insert into detail001 (AssetID) values ('trace'); "
             "select raise(fail, 'Bad is not a description'); end;");
  // The second line is a valid new asset, so its absence from master001 shows that the pass
  // stopped at the failed write. This differs from a failed lookup, after which the asset pass
  // carries on.
  EXPECT_EQ(Fore(Lines({With(kA1, &ImportFields::descr, "Bad"),
                        {"B2", "8", "", "Desk", "13", "", "", "D-1"}})),
            -8);
  EXPECT_EQ(Master(), (Rows{"10|1|0|A1|7|12|Laptop|LX-14|SN1"}));
  EXPECT_EQ(FlaggedMaster(), Rows{});
  EXPECT_EQ(store.Count("detail001"), 0);
  EXPECT_EQ(sink.boxes, (Rows{"Palvo conduit: Failure: SELECT * from master001 where ID = ? and "
                              "ModuleCode = 1 and Version = 0",
                              "Source: SQLite Error: Bad is not a description",
                              "Caught Error from import->Process(eTabMaster)"}));
}

}  // namespace
}  // namespace palvo::asset
