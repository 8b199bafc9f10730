// Lookups, adds, updates and flags of the five passes on a real store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/import/import_fixture.h"

namespace palvo::testing {
namespace {

using Strings = std::vector<std::string>;
const Strings kUnflagged = {"0", "0", "0"};
const Strings kFlagged = {"1", "1", "1"};

using ImportStoreTest = EngineImportTest;

TEST_P(ImportStoreTest, NewVendorGetsBlanksAndNoChangeRows) {
  AddChangeRows("hhmodvendor", 99);

  ASSERT_EQ(Import("VND|V001|North Supply\n"), 0);

  EXPECT_EQ(
      Query("select ID, Status, Descr, Addr1, Addr2, City, State, Postal, Phone, Fax, "
            "Contact, Message1, Message2, DeletedRecord from vendor"),
      (Rows{{"V001", "0", "North Supply", " ", " ", " ", " ", " ", " ", " ", " ", " ", " ", "0"}}));
  EXPECT_EQ(Value("select count(*) from hhmodvendor"), "3");
  EXPECT_EQ(Flags("hhmodvendor", 99), kUnflagged);
  EXPECT_TRUE(boxes_.boxes.empty());
  EXPECT_FALSE(FileExists(import_path_));
}

TEST_P(ImportStoreTest, TheSameVendorTwiceIsAddedOnce) {
  ASSERT_EQ(Import("VND|V001|North Supply\nVND|V001|North Supply\n"), 0);
  EXPECT_EQ(Value("select count(*) from vendor"), "1");
}

// The key that the database gives a new row is the one flagged.
TEST_P(ImportStoreTest, NewItemIsFlaggedByTheKeyTheDatabaseGaveIt) {
  store_.Exec("insert into item (UniqueID, ID) values (811, 'OLDER/EA')");
  AddChangeRows("hhmoditem", 812);

  ASSERT_EQ(Import("PRD|A100|Widget||EA\n"), 0);

  EXPECT_EQ(Value("select UniqueID from item where ID = 'A100/EA'"), "812");
  EXPECT_EQ(Flags("hhmoditem", 812), kFlagged);
  EXPECT_EQ(Value("select HHUID from hhmoditem where PCUID = 812 and HandHeldID = 2"), "8122");
}

TEST_P(ImportStoreTest, ChangedVendorRewritesOnlyWhatDiffersAndFlagsEveryHandheld) {
  store_.Exec(
      "insert into vendor (UniqueID, ID, Status, Descr, Addr1, Addr2, City, State, Postal, Phone, "
      "Fax, Contact, Message1, Message2, DeletedRecord) values (5, 'V001', 0, 'Old Name', '', ' ', "
      "' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 1)");
  store_.Exec("insert into vendor (UniqueID, ID, Status, Descr) values (6, 'V002', 0, 'Other')");
  AddChangeRows("hhmodvendor", 5);
  AddChangeRows("hhmodvendor", 6);

  ASSERT_EQ(Import("VND|V001|New Name\n"), 0);

  // Addr1 stays empty: it compares equal to the imported blank.
  EXPECT_EQ(Query("select UniqueID, ID, Descr, Addr1, Addr2, DeletedRecord from vendor where "
                  "ID = 'V001'"),
            (Rows{{"5", "V001", "New Name", "", " ", "1"}}));
  EXPECT_EQ(
      Query("select HandHeldID, HHUID, ModiAttrib, DelAttrib, ArcAttrib from hhmodvendor "
            "where PCUID = 5 order by HandHeldID"),
      (Rows{{"1", "51", "1", "1", "1"}, {"2", "52", "1", "1", "1"}, {"3", "53", "1", "1", "1"}}));
  EXPECT_EQ(Flags("hhmodvendor", 6), kUnflagged);
  EXPECT_EQ(Value("select Descr from vendor where ID = 'V002'"), "Other");
}

// Rows that already hold what the file says, with stored empty texts and
// NULLs where the file gives blanks: nothing is written or flagged.
struct UpToDateCase {
  const char* name;
  std::vector<std::string> rows;
  const char* line;
  const char* change_table;
  int pcuid;
  const char* check;  // a query whose result must not change
};
void PrintTo(const UpToDateCase& c, std::ostream* os) { *os << c.name; }

using UpToDateRows = CaseImportTest<UpToDateCase>;

// The reference rows the vendor- and customer-item cases name.
const std::vector<std::string> kItemA100 = {
    "insert into config (UniqueID, ConfigID, ElementText) values (7, 259, 'HW')",
    "insert into item (UniqueID, ID, LocationID, Descr, Retail, Status, UM, UMMult, ClassID, "
    "InvType, LotSerial, SiteID, StockedItem, Price1, Price2, Price3, Cost, Weight, WeightQty, "
    "Message, AltN1, AltN2, AltN3, AltDesc1, AltDesc2, AltDesc3, DeletedRecord) values (3, "
    "'A100/EA', 0, 'Widget', 0, 1, 'EA', 1, 7, 0, '', NULL, 0, 0, 0, 0, 0, 12, 0, 'note', 0, 0, "
    "0, 'Widget', 'Widget alt', '', 0)"};

std::vector<std::string> With(std::vector<std::string> rows, const std::string& more) {
  rows.push_back(more);
  return rows;
}

const UpToDateCase kUpToDateCases[] = {
    {"Vendor",
     {"insert into vendor (UniqueID, ID, Status, Descr, Addr1, Addr2, City, State, Postal, "
      "Phone, Fax, Contact, Message1, Message2, DeletedRecord) values (4, 'V001', 0, 'North', '', "
      "NULL, ' ', '', ' ', '', ' ', '', ' ', '', 0)"},
     "VND|V001|North",
     "hhmodvendor",
     4,
     "select Addr1, Addr2, City, State from vendor"},
    {"Customer",
     {"insert into customer (UniqueID, ID, Status, Descr, Addr1) values (4, 'C001', 0, 'Shop', "
      "'')"},
     "CUS|C001|Shop",
     "hhmodcustomer",
     4,
     "select Addr1, Addr2 from customer"},
    {"Item", kItemA100, "PRD|A100|Widget||EA|1|Widget alt|HW|note|12|1", "hhmoditem", 3,
     "select LotSerial, SiteID, AltDesc3 from item"},
    {"VendorItem",
     With(kItemA100,
          "insert into vendoritem (UniqueID, VendorID, ID, ItemID, Status, Descr, Message1, "
          "Message2, DeletedRecord) values (9, 0, 'U100', 3, 1, 'EA', '', NULL, 0)"),
     "UPC|A100|U100|1|EA", "hhmodvendoritem", 9, "select Message1, Message2 from vendoritem"},
    {"CustomerItem",
     With(With(kItemA100, "insert into customer (UniqueID, ID) values (4, 'C001')"),
          "insert into customeritem (UniqueID, CustomerID, ID, ItemID, Status, Descr, Message1, "
          "Message2, DeletedRecord) values (9, 4, 'X100', 3, 0, 'EA', '', '', 0)"),
     "XRF|C001|A100|X100|EA", "hhmodcustomeritem", 9,
     "select Message1, Message2 from customeritem"},
};

TEST_P(UpToDateRows, AreNeitherWrittenNorFlagged) {
  const UpToDateCase& c = TestCase();
  for (const std::string& sql : c.rows) store_.Exec(sql);
  AddChangeRows(c.change_table, c.pcuid);
  const Rows before = Query(c.check);

  ASSERT_EQ(Import(std::string(c.line) + "\n"), 0);

  EXPECT_EQ(Flags(c.change_table, c.pcuid), kUnflagged);
  EXPECT_EQ(Query(c.check), before);
  EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_P(ImportStoreTest, ItemTakesEveryFieldOfItsLine) {
  store_.Exec("insert into config (UniqueID, ConfigID, ElementText) values (7, 259, 'HW')");

  ASSERT_EQ(Import("PRD|A100|Widget||EA|1.00|Widget alt|HW|note|12.50|1\n"), 0);

  EXPECT_EQ(Query("select ID, LocationID, Descr, Retail, Status, UM, UMMult, ClassID, InvType, "
                  "LotSerial, SiteID, StockedItem, Price1, Price2, Price3, Cost, Weight, "
                  "WeightQty, Message, AltN1, AltN2, AltN3, AltDesc1, AltDesc2, AltDesc3, "
                  "DeletedRecord from item"),
            (Rows{{"A100/EA", "0", "Widget", "0", "1",      "EA",         "1", "7",  "0",
                   " ",       " ", "0",      "0", "0",      "0",          "0", "12", "0",
                   "note",    "0", "0",      "0", "Widget", "Widget alt", " ", "0"}}));
}

// The class is looked up by its text within list 259.
struct ClassCase {
  const char* name;
  const char* class_field;
  const char* config_rows;
  const char* class_id;
};
void PrintTo(const ClassCase& c, std::ostream* os) { *os << c.name; }

using ItemClasses = CaseImportTest<ClassCase>;

const ClassCase kClassCases[] = {
    {"Known", "HW", "(7, 259, 'HW'), (8, 259, 'EL')", "7"},
    {"OtherListOnly", "HW", "(7, 257, 'HW')", "0"},
    {"CaseMatters", "hw", "(7, 259, 'HW')", "0"},
    {"Unknown", "XX", "(7, 259, 'HW')", "0"},
    {"EmptyLooksForABlank", "", "(7, 259, 'HW'), (9, 259, ' ')", "9"},
    {"CutToTenCharacters", "ABCDEFGHIJKL", "(7, 259, 'ABCDEFGHIJ')", "7"},
};

TEST_P(ItemClasses, ClassIdComesFromListTwoFiftyNine) {
  const ClassCase& c = TestCase();
  store_.Exec(std::string("insert into config (UniqueID, ConfigID, ElementText) values ") +
              c.config_rows);

  ASSERT_EQ(Import(std::string("PRD|A100|Widget||EA|1||") + c.class_field + "|note|1|1\n"), 0);

  EXPECT_EQ(Value("select ClassID from item"), c.class_id);
}

TEST_P(ImportStoreTest, LongItemMessageIsStoredAsTwoHundredFiftyCharactersAndStaysEqual) {
  const std::string line = "PRD|A100|Widget||EA|1||HW|" + std::string(300, 'm') + "|1|1\n";
  ASSERT_EQ(Import(line), 0);
  EXPECT_EQ(Value("select Message from item"), std::string(250, 'm'));
  AddChangeRows("hhmoditem", std::stoi(Value("select UniqueID from item")));

  ASSERT_EQ(Import(line), 0);

  EXPECT_EQ(Flags("hhmoditem", std::stoi(Value("select UniqueID from item"))), kUnflagged);
}

// Stored prices the file does not carry (Retail, Cost) are rewritten as 0;
// a deleted item stays deleted.
TEST_P(ImportStoreTest, ChangedItemIsRewrittenAndStaysDeleted) {
  store_.Exec(
      "insert into item (UniqueID, ID, Descr, Retail, Cost, Message, DeletedRecord) values (3, "
      "'A100/EA', 'Old', 125, 9, 'keep', 1)");
  AddChangeRows("hhmoditem", 3);

  ASSERT_EQ(Import("PRD|A100|Widget||EA|1||HW|note|1|1\n"), 0);

  EXPECT_EQ(Query("select UniqueID, Descr, Retail, Cost, Message, DeletedRecord from item"),
            (Rows{{"3", "Widget", "0", "0", "note", "1"}}));
  EXPECT_EQ(Flags("hhmoditem", 3), kFlagged);
}

// Vendor items: the file names no vendor, so they belong to the vendor
// whose code is a blank, or to VendorID 0 when there is none.
struct VendorItemCase {
  const char* name;
  std::vector<std::string> rows;  // besides items 1 (A100/EA) and 2 (B200/EA)
  const char* line;
  Rows vendoritems;  // VendorID, ID, ItemID, Status, Descr by UniqueID
};
void PrintTo(const VendorItemCase& c, std::ostream* os) { *os << c.name; }

using VendorItems = CaseImportTest<VendorItemCase>;

const VendorItemCase kVendorItemCases[] = {
    {"AddedWithoutVendor", {}, "UPC|A100|U1|1|EA", {{"0", "U1", "1", "1", "EA"}}},
    {"AddedToTheBlankVendor",
     {"insert into vendor (UniqueID, ID) values (5, ' ')"},
     "UPC|A100|U1|1|EA",
     {{"5", "U1", "1", "1", "EA"}}},
    {"CodeHeldByAnotherItemIsRefused",
     {"insert into vendoritem (UniqueID, VendorID, ID, ItemID, Status) values (9, 0, 'U1', 2, 0)"},
     "UPC|A100|U1|1|EA",
     {{"0", "U1", "2", "0", "NULL"}}},
    {"CodeHeldByAnotherVendorIsNoConflict",
     {"insert into vendoritem (UniqueID, VendorID, ID, ItemID, Status) values (9, 7, 'U1', 2, 0)"},
     "UPC|A100|U1|1|EA",
     {{"7", "U1", "2", "0", "NULL"}, {"0", "U1", "1", "1", "EA"}}},
    {"CodeHeldBySameItemIsUpdated",
     {"insert into vendoritem (UniqueID, VendorID, ID, ItemID, Status, Descr) values (9, 0, "
      "'U1', 1, 0, 'EA')"},
     "UPC|A100|U1|1|EA",
     {{"0", "U1", "1", "1", "EA"}}},
    {"NewCodeAddsASecondRow",
     {"insert into vendoritem (UniqueID, VendorID, ID, ItemID, Status, Descr) values (9, 0, "
      "'U0', 1, 1, 'EA')"},
     "UPC|A100|U1|1|EA",
     {{"0", "U0", "1", "1", "EA"}, {"0", "U1", "1", "1", "EA"}}},
    {"UnknownItemIsSkipped", {}, "UPC|Z999|U1|1|EA", {}},
    {"UnitOfMeasureNamesTheItem", {}, "UPC|A100|U1|1|CS", {}},
};

TEST_P(VendorItems, FollowTheVendorItemRules) {
  const VendorItemCase& c = TestCase();
  store_.Exec("insert into item (UniqueID, ID) values (1, 'A100/EA')");
  store_.Exec("insert into item (UniqueID, ID) values (2, 'B200/EA')");
  for (const std::string& sql : c.rows) store_.Exec(sql);
  AddChangeRows("hhmodvendoritem", 9);

  ASSERT_EQ(Import(std::string(c.line) + "\n"), 0);

  EXPECT_EQ(Query("select VendorID, ID, ItemID, Status, Descr from vendoritem order by UniqueID"),
            c.vendoritems);
  EXPECT_TRUE(boxes_.boxes.empty());  // a refused record is skipped silently
}

TEST_P(ImportStoreTest, UpdatedVendorItemIsFlagged) {
  store_.Exec("insert into item (UniqueID, ID) values (1, 'A100/EA')");
  store_.Exec(
      "insert into vendoritem (UniqueID, VendorID, ID, ItemID, Status, Descr) values (9, 0, "
      "'U1', 1, 0, 'EA')");
  AddChangeRows("hhmodvendoritem", 9);

  ASSERT_EQ(Import("UPC|A100|U1|1|EA\n"), 0);

  EXPECT_EQ(Flags("hhmodvendoritem", 9), kFlagged);
}

struct CustomerItemCase {
  const char* name;
  std::vector<std::string> rows;  // besides item 1 (A100/EA, A100/CA) and customer 4 (C01)
  const char* line;
  Rows customeritems;  // UniqueID, CustomerID, ID, ItemID, Descr
};
void PrintTo(const CustomerItemCase& c, std::ostream* os) { *os << c.name; }

using CustomerItems = CaseImportTest<CustomerItemCase>;

const CustomerItemCase kCustomerItemCases[] = {
    {"Added", {}, "XRF|C01|A100|X1|EA", {{"1", "4", "X1", "1", "EA"}}},
    {"UnitOfMeasureKeepsTwoCharacters", {}, "XRF|C01|A100|X1|CASE", {{"1", "4", "X1", "2", "CA"}}},
    {"UnknownCustomerIsSkipped", {}, "XRF|C99|A100|X1|EA", {}},
    {"UnknownItemIsSkipped", {}, "XRF|C01|Z999|X1|EA", {}},
    {"ChangedCodeIsUpdatedInItsRow",
     {"insert into customeritem (UniqueID, CustomerID, ID, ItemID, Status, Descr) values (8, 4, "
      "'OLD', 1, 0, 'EA')"},
     "XRF|C01|A100|X1|EA",
     {{"8", "4", "X1", "1", "EA"}}},
};

TEST_P(CustomerItems, FollowTheCustomerItemRules) {
  const CustomerItemCase& c = TestCase();
  store_.Exec("insert into item (UniqueID, ID) values (1, 'A100/EA')");
  store_.Exec("insert into item (UniqueID, ID) values (2, 'A100/CA')");
  store_.Exec("insert into customer (UniqueID, ID) values (4, 'C01')");
  for (const std::string& sql : c.rows) store_.Exec(sql);

  ASSERT_EQ(Import(std::string(c.line) + "\n"), 0);

  EXPECT_EQ(Query("select UniqueID, CustomerID, ID, ItemID, Descr from customeritem order by "
                  "UniqueID"),
            c.customeritems);
}

// Codes with quotes are looked up and stored like any other text, and
// records of earlier passes are found by the later ones.
TEST_P(ImportStoreTest, QuotesInCodesAreOrdinaryText) {
  const std::string file =
      "XRF|C'1|A'1|X'1\"|EA\n"
      "UPC|A'1|U'1|1|EA\n"
      "CUS|C'1|O'Brien \"Tools\"\n"
      "PRD|A'1|Widget 'n' Co||EA\n"
      "VND|V'1|Smith's\n";

  ASSERT_EQ(Import(file), 0);

  EXPECT_EQ(Value("select Descr from vendor where ID = 'V''1'"), "Smith's");
  EXPECT_EQ(Value("select Descr from customer where ID = 'C''1'"), "O'Brien \"Tools\"");
  EXPECT_EQ(Value("select Descr from item where ID = 'A''1/EA'"), "Widget 'n' Co");
  EXPECT_EQ(Value("select ID from vendoritem"), "U'1");
  EXPECT_EQ(Value("select ID from customeritem"), "X'1\"");
  EXPECT_TRUE(boxes_.boxes.empty());

  ASSERT_EQ(Import(file), 0);
  for (const char* table : {"vendor", "customer", "item", "vendoritem", "customeritem"}) {
    EXPECT_EQ(Value(std::string("select count(*) from ") + table), "1") << table;
  }
}

// Lines that are no records of any pass run no statement at all.
TEST_P(ImportStoreTest, LinesOfNoPassAreSkippedWithoutAStatement) {
  WriteFile(import_path_, "\n   \nVND|\nvnd|V1|x\nXYZ|1|2\nPRD\nCUS|\r\n");
  ImportProcessor processor;

  ASSERT_EQ(RunPasses(processor), 0);

  EXPECT_EQ(processor.SqlText(), "");
  for (const char* table : {"vendor", "customer", "item", "vendoritem", "customeritem"}) {
    EXPECT_EQ(Value(std::string("select count(*) from ") + table), "0") << table;
  }
  EXPECT_FALSE(FileExists(import_path_));
}

// UTF-8 text whose width cut would fall inside a character keeps the whole
// characters before it: the store takes the row, and the same file again
// finds it up to date.
TEST_P(ImportStoreTest, AWidthCutNeverSplitsAUtf8Character) {
  const std::string name = std::string(29, 'a') + "\xC3\xBC" + "x";    // u-umlaut at bytes 30-31
  const std::string message = std::string(249, 'm') + "\xE2\x82\xAC";  // euro at 250-252
  const std::string file = "VND|V1|" + name + "\nPRD|A100|Widget||EA|1||HW|" + message + "|1|1\n";

  ASSERT_EQ(Import(file), 0);

  EXPECT_TRUE(boxes_.boxes.empty()) << ::testing::PrintToString(boxes_.boxes);
  EXPECT_EQ(Value("select Descr from vendor"), std::string(29, 'a'));
  EXPECT_EQ(Value("select Message from item"), std::string(249, 'm'));
  AddChangeRows("hhmodvendor", std::stoi(Value("select UniqueID from vendor")));
  AddChangeRows("hhmoditem", std::stoi(Value("select UniqueID from item")));

  ASSERT_EQ(Import(file), 0);

  EXPECT_EQ(Flags("hhmodvendor", std::stoi(Value("select UniqueID from vendor"))), kUnflagged);
  EXPECT_EQ(Flags("hhmoditem", std::stoi(Value("select UniqueID from item"))), kUnflagged);
}

// A line longer than the read buffer is cut at the start of the character
// the buffer cannot hold whole, so the text stored is never broken UTF-8.
// The item message (field 8) starts at byte 900 of the line, and its
// characters from byte 1000.
struct LineCutCase {
  const char* name;
  std::string message;
  std::string stored;
};
void PrintTo(const LineCutCase& c, std::ostream* os) { *os << c.name; }

using LineCuts = CaseImportTest<LineCutCase>;

std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

const std::string kUmlaut = "\xC3\xBC";
const std::string kEuro = "\xE2\x82\xAC";
const LineCutCase kLineCutCases[] = {
    // The twelfth u-umlaut would start at byte 1022, the last of the buffer.
    {"TwoByteCharacter", std::string(100, 'm') + Repeated(kUmlaut, 50),
     std::string(100, 'm') + Repeated(kUmlaut, 11)},
    // The eighth euro sign would start at byte 1021.
    {"ThreeByteCharacter", std::string(100, 'm') + Repeated(kEuro, 30),
     std::string(100, 'm') + Repeated(kEuro, 7)},
    // The rest of the field is not UTF-8: the lead byte still goes.
    {"RestNotUtf8", std::string(100, 'm') + Repeated(kUmlaut, 11) + "\xC3\xFF\xFE" + "tail",
     std::string(100, 'm') + Repeated(kUmlaut, 11)},
};

TEST_P(LineCuts, NeverStoreABrokenCharacter) {
  const std::string prefix = "PRD|A100|Widget|" + std::string(874, 'p') + "|EA|1||HW|";
  ASSERT_EQ(prefix.size(), 900u);
  const std::string file = prefix + TestCase().message + "\nCUS|C1|After\n";

  ASSERT_EQ(Import(file), 0);

  EXPECT_EQ(boxes_.boxes, Strings{});
  EXPECT_EQ(Value("select Message from item"), TestCase().stored);
  EXPECT_EQ(Value("select count(*) from customer"), "1");
  AddChangeRows("hhmoditem", std::stoi(Value("select UniqueID from item")));

  ASSERT_EQ(Import(file), 0);

  EXPECT_EQ(Flags("hhmoditem", std::stoi(Value("select UniqueID from item"))), kUnflagged);
}

TEST_P(ImportStoreTest, CodesAreComparedWholeAndByCase) {
  store_.Exec("insert into vendor (UniqueID, ID, Descr) values (5, 'v001', 'Lower')");
  store_.Exec("insert into vendor (UniqueID, ID, Descr) values (6, 'V001 ', 'Trailing')");

  ASSERT_EQ(Import("VND|V001|Upper\n"), 0);

  EXPECT_EQ(Query("select UniqueID, ID, Descr from vendor order by UniqueID"),
            (Rows{{"5", "v001", "Lower"}, {"6", "V001 ", "Trailing"}, {"7", "V001", "Upper"}}));
}

INSTANTIATE_TEST_SUITE_P(Engines, ImportStoreTest, ::testing::ValuesIn(kAllEngines),
                         EngineParamName);

INSTANTIATE_TEST_SUITE_P(Cases, UpToDateRows,
                         ::testing::Combine(::testing::ValuesIn(kAllEngines),
                                            ::testing::ValuesIn(kUpToDateCases)),
                         CaseName<UpToDateCase>);
INSTANTIATE_TEST_SUITE_P(Cases, ItemClasses,
                         ::testing::Combine(::testing::ValuesIn(kAllEngines),
                                            ::testing::ValuesIn(kClassCases)),
                         CaseName<ClassCase>);
INSTANTIATE_TEST_SUITE_P(Cases, VendorItems,
                         ::testing::Combine(::testing::ValuesIn(kAllEngines),
                                            ::testing::ValuesIn(kVendorItemCases)),
                         CaseName<VendorItemCase>);
INSTANTIATE_TEST_SUITE_P(Cases, CustomerItems,
                         ::testing::Combine(::testing::ValuesIn(kAllEngines),
                                            ::testing::ValuesIn(kCustomerItemCases)),
                         CaseName<CustomerItemCase>);
INSTANTIATE_TEST_SUITE_P(Cases, LineCuts,
                         ::testing::Combine(::testing::ValuesIn(kAllEngines),
                                            ::testing::ValuesIn(kLineCutCases)),
                         CaseName<LineCutCase>);

}  // namespace
}  // namespace palvo::testing
