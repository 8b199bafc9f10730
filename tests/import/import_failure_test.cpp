// Failed steps of the passes, what they report, what they leave in the
// store, and the fate of the import file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/import/import_fixture.h"

namespace palvo::testing {
namespace {

using Strings = std::vector<std::string>;
using ImportFailureTest = EngineImportTest;

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.rfind(prefix, 0) == 0;
}

// The three boxes of a database step that failed in a pass: the statement,
// the driver's answer, and the pass.
void ExpectFailedStep(const Strings& boxes, const std::string& sql, const std::string& pass) {
  ASSERT_EQ(boxes.size(), 3u) << ::testing::PrintToString(boxes);
  EXPECT_EQ(boxes[0], "Palvo conduit: " + sql);
  EXPECT_TRUE(StartsWith(boxes[1], "Source: Err=-1, Descr=")) << boxes[1];
  EXPECT_EQ(boxes[2], "Caught Error from import->Process(" + pass + ")");
}

TEST_P(ImportFailureTest, AVendorItemThatCannotBeSavedStopsTheImportThere) {
  store_.AddRefusingTrigger("refuse_code", "INSERT", "vendoritem", "NEW.ID = 'U3'",
                            "vendor item refused");
  const std::string file =
      "VND|V1|Vendor\nPRD|A100|Widget||EA\nUPC|A100|U1|1|EA\nUPC|A100|U2|1|EA\n"
      "UPC|A100|U3|1|EA\nUPC|A100|U4|1|EA\nCUS|C1|Customer\n";

  EXPECT_EQ(Import(file), -8);

  ExpectFailedStep(boxes_.boxes,
                   "SELECT * from vendoritem where VendorID = ? and ID = ? and ItemID = ?",
                   "eTabVendorItem");
  EXPECT_NE(boxes_.boxes[1].find("vendor item refused"), std::string::npos) << boxes_.boxes[1];
  EXPECT_EQ(Query("select ID from vendoritem order by UniqueID"), (Rows{{"U1"}, {"U2"}}));
  EXPECT_EQ(Value("select count(*) from vendor"), "1");
  EXPECT_EQ(Value("select count(*) from customer"), "0");
  EXPECT_EQ(ReadFile(import_path_), file);

  // Once the cause is gone the next import completes the file.
  store_.DropTrigger("refuse_code", "vendoritem");
  boxes_.boxes.clear();
  ASSERT_EQ(Import(file), 0);
  EXPECT_EQ(Query("select ID from vendoritem order by UniqueID"),
            (Rows{{"U1"}, {"U2"}, {"U3"}, {"U4"}}));
  EXPECT_EQ(Value("select count(*) from customer"), "1");
  EXPECT_TRUE(boxes_.boxes.empty());
  EXPECT_FALSE(FileExists(import_path_));
}

struct LookupFailureCase {
  const char* name;
  const char* dropped_table;
  const char* sql;
  const char* pass;
};
void PrintTo(const LookupFailureCase& c, std::ostream* os) { *os << c.name; }

using LookupFailures = CaseImportTest<LookupFailureCase>;

const LookupFailureCase kLookupFailures[] = {
    {"ItemClass", "config", "SELECT * from config where ConfigID = 259 and ElementText = ?",
     "eTabItem"},
    {"VendorOfAVendorItem", "vendor", "SELECT * from vendor where ID = ?", "eTabVendorItem"},
    {"CustomerOfACustomerItem", "customer", "SELECT * from customer where ID = ?",
     "eTabCustomerItem"},
    // The customer-item row query shows its two numbers, as it is formatted.
    {"CustomerItemRow", "customeritem",
     "SELECT * from customeritem where CustomerID = 1 and ItemID = 1", "eTabCustomerItem"},
};

// A lookup that cannot run ends the import at that pass with -3; the file
// stays, also when the failing pass is the last one.
TEST_P(LookupFailures, EndTheImportAndKeepTheFile) {
  const LookupFailureCase& c = TestCase();
  store_.Exec(std::string("DROP TABLE ") + c.dropped_table);
  // No vendor lines, and a customer only for the row query's case, so only
  // the lookups touch those tables.
  const std::string customer = c.dropped_table == std::string("customeritem") ? "CUS|C1|C\n" : "";
  const std::string file =
      customer + "PRD|A100|Widget||EA|1||HW\nXRF|C1|A100|X1|EA\nUPC|A100|U1|1|EA\n";

  EXPECT_EQ(Import(file), -3);

  ExpectFailedStep(boxes_.boxes, c.sql, c.pass);
  EXPECT_EQ(ReadFile(import_path_), file);
}

// A flag that the database rejects is reported; the row stays written and
// the pass goes on.
TEST_P(ImportFailureTest, AMissingChangeTableIsReportedAndThePassGoesOn) {
  store_.Exec("DROP TABLE hhmodcustomeritem");
  const std::string file =
      "CUS|C1|Customer\nPRD|A100|Widget||EA\nPRD|B200|Gadget||EA\n"
      "XRF|C1|A100|X1|EA\nXRF|C1|B200|X2|EA\n";

  ASSERT_EQ(Import(file), 0);

  ASSERT_EQ(boxes_.boxes.size(), 4u) << ::testing::PrintToString(boxes_.boxes);
  EXPECT_EQ(boxes_.boxes[0],
            "Palvo conduit: update hhmodcustomeritem set ModiAttrib = 1 where "
            "PCUID = 1");
  EXPECT_TRUE(StartsWith(boxes_.boxes[1], "Source: Err=-1, Descr=")) << boxes_.boxes[1];
  EXPECT_EQ(boxes_.boxes[2],
            "Palvo conduit: update hhmodcustomeritem set ModiAttrib = 1 where "
            "PCUID = 2");
  EXPECT_EQ(Query("select ID from customeritem order by UniqueID"), (Rows{{"X1"}, {"X2"}}));
  EXPECT_FALSE(FileExists(import_path_));
}

// A file that ends in a read failure is not an import file read to its
// end: the pass fails and the file stays.
TEST_P(ImportFailureTest, AnImportFileThatCannotBeReadFailsThePass) {
  std::filesystem::create_directory(import_path_);
  ImportProcessor processor;

  EXPECT_EQ(RunPasses(processor), -12);

  EXPECT_EQ(boxes_.boxes,
            (Strings{"Could not read import file " + import_path_ + ": Is a directory (errno 21)",
                     "Caught Error from import->Process(eTabVendor)"}));
  EXPECT_TRUE(std::filesystem::is_directory(import_path_));
  EXPECT_FALSE(processor.ImportFileIsOpen());
}

// The connection is lost after a row was written and before it was flagged.
// The write and the flag go together, so the row is not left changed but
// unflagged; the next import redoes both.
struct LostConnectionCase {
  const char* name;
  const char* stored_row;  // or empty
};
void PrintTo(const LostConnectionCase& c, std::ostream* os) { *os << c.name; }

using LostConnection = CaseImportTest<LostConnectionCase>;

const LostConnectionCase kLostConnectionCases[] = {
    {"NewRow", ""},
    {"ChangedRow", "insert into vendor (UniqueID, ID, Descr) values (5, 'V1', 'Old')"},
};

// Runs the passes row by row, losing the session after each write and
// before its flag.
Status ImportLosingTheSessionBeforeTheFlag() {
  ImportProcessor processor;
  processor.SetRowByRow(true);
  processor.SetBeforeFlag([](OdbcDatabase& session) { session.Close(); });
  return RunImportPasses(processor);
}

TEST_P(LostConnection, LeavesNoWriteWithoutItsFlag) {
  const LostConnectionCase& c = TestCase();
  if (*c.stored_row != '\0') store_.Exec(c.stored_row);
  AddChangeRows("hhmodvendor", 5);
  const Rows before = Query("select UniqueID, ID, Descr from vendor");
  WriteFile(import_path_, "VND|V1|New\n");

  EXPECT_EQ(ImportLosingTheSessionBeforeTheFlag(), -8);

  ASSERT_EQ(boxes_.boxes.size(), 5u) << ::testing::PrintToString(boxes_.boxes);
  EXPECT_TRUE(StartsWith(boxes_.boxes[0],
                         "Palvo conduit: update hhmodvendor set ModiAttrib = 1 where PCUID = "))
      << boxes_.boxes[0];
  EXPECT_EQ(boxes_.boxes[2], "Palvo conduit: COMMIT");
  EXPECT_EQ(boxes_.boxes[4], "Caught Error from import->Process(eTabVendor)");
  EXPECT_EQ(Query("select UniqueID, ID, Descr from vendor"), before);
  EXPECT_TRUE(FileExists(import_path_));

  boxes_.boxes.clear();
  ASSERT_EQ(Import("VND|V1|New\n"), 0);
  EXPECT_EQ(Value("select Descr from vendor where ID = 'V1'"), "New");
  if (*c.stored_row != '\0') {
    EXPECT_EQ(Flags("hhmodvendor", 5), (Strings{"1", "1", "1"}));
  }
  EXPECT_TRUE(boxes_.boxes.empty());
}

// Only the file that the passes read is deleted. One that the business
// system dropped at the path meanwhile stays for the next import.
struct ChangedFileCase {
  const char* name;
  void (*change)(const std::string& path);
};
void PrintTo(const ChangedFileCase& c, std::ostream* os) { *os << c.name; }

void ReplaceByNewFile(const std::string& path) {
  WriteFile(path + ".new", "VND|V9|Newer\n");
  std::filesystem::rename(path + ".new", path);
}

void RewriteInPlace(const std::string& path) { WriteFile(path, "VND|V9|Newer\n"); }

void Append(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "a");
  std::fputs("VND|V9|Newer\n", file);
  std::fclose(file);
}

using ChangedFiles = CaseImportTest<ChangedFileCase>;

const ChangedFileCase kChangedFileCases[] = {
    {"ReplacedByANewFile", ReplaceByNewFile},
    {"RewrittenInPlace", RewriteInPlace},
    {"Appended", Append},
};

TEST_P(ChangedFiles, AreLeftInPlace) {
  WriteFile(import_path_, "VND|V1|Vendor\nCUS|C1|Customer\n");
  ImportProcessor processor;
  for (ImportTable table : {eTabVendor, eTabItem, eTabVendorItem, eTabCustomer}) {
    ASSERT_EQ(processor.Process(table), 0);
  }
  TestCase().change(import_path_);
  const std::string changed = ReadFile(import_path_);

  EXPECT_EQ(processor.Process(eTabCustomerItem), 0);

  EXPECT_EQ(boxes_.boxes, (Strings{"Import file " + import_path_ +
                                   " changed during the import; it was left in place and will be "
                                   "imported at the next synchronisation"}));
  EXPECT_EQ(ReadFile(import_path_), changed);
}

// A file that the first pass did not find holds vendors that no pass
// applied: it stays for the next import, which applies them all.
TEST_P(ImportFailureTest, AFileThatAppearsAfterTheFirstPassIsLeftInPlace) {
  const std::string file = "VND|V1|Vendor\nCUS|C1|Customer\n";
  ImportProcessor processor;
  ASSERT_EQ(processor.Process(eTabVendor), 0);
  WriteFile(import_path_, file);
  for (ImportTable table : {eTabItem, eTabVendorItem, eTabCustomer, eTabCustomerItem}) {
    ASSERT_EQ(processor.Process(table), 0);
  }

  EXPECT_EQ(boxes_.boxes, (Strings{"Import file " + import_path_ +
                                   " changed during the import; it was left in place and will be "
                                   "imported at the next synchronisation"}));
  EXPECT_EQ(ReadFile(import_path_), file);
  EXPECT_EQ(Value("select count(*) from vendor"), "0");

  boxes_.boxes.clear();
  ASSERT_EQ(Import(file), 0);
  EXPECT_EQ(Value("select count(*) from vendor"), "1");
  EXPECT_EQ(Value("select count(*) from customer"), "1");
  EXPECT_FALSE(FileExists(import_path_));
  EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_P(ImportFailureTest, AnEmptyFileIsReadByEveryPassAndDeleted) {
  ASSERT_EQ(Import(""), 0);
  EXPECT_FALSE(FileExists(import_path_));
  EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_P(ImportFailureTest, AFileOfCustomersOnlyIsAppliedByItsPassAndDeleted) {
  ImportProcessor processor;
  WriteFile(import_path_, "CUS|C1|One\nCUS|C2|Two\n");
  for (ImportTable table : {eTabVendor, eTabItem, eTabVendorItem}) {
    ASSERT_EQ(processor.Process(table), 0);
    EXPECT_EQ(Value("select count(*) from customer"), "0");
  }
  ASSERT_EQ(processor.Process(eTabCustomer), 0);
  EXPECT_EQ(Value("select count(*) from customer"), "2");
  EXPECT_TRUE(FileExists(import_path_));
  ASSERT_EQ(processor.Process(eTabCustomerItem), 0);
  EXPECT_FALSE(FileExists(import_path_));
  EXPECT_FALSE(processor.FileOpened());
}

// Removed by someone else after the item pass: the later passes find
// nothing to import, and nothing is deleted or reported.
TEST_P(ImportFailureTest, AFileRemovedDuringTheImportEndsTheLaterPassesQuietly) {
  ImportProcessor processor;
  WriteFile(import_path_, "VND|V1|One\nCUS|C1|One\n");
  ASSERT_EQ(processor.Process(eTabVendor), 0);
  ASSERT_EQ(processor.Process(eTabItem), 0);
  std::filesystem::remove(import_path_);
  for (ImportTable table : {eTabVendorItem, eTabCustomer, eTabCustomerItem}) {
    EXPECT_EQ(processor.Process(table), 0);
  }
  EXPECT_EQ(Value("select count(*) from customer"), "0");
  EXPECT_TRUE(boxes_.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, ImportFailureTest, ::testing::ValuesIn(kAllEngines),
                         EngineParamName);
INSTANTIATE_TEST_SUITE_P(Cases, LookupFailures,
                         ::testing::Combine(::testing::ValuesIn(kAllEngines),
                                            ::testing::ValuesIn(kLookupFailures)),
                         CaseName<LookupFailureCase>);
INSTANTIATE_TEST_SUITE_P(Cases, LostConnection,
                         ::testing::Combine(::testing::ValuesIn(kAllEngines),
                                            ::testing::ValuesIn(kLostConnectionCases)),
                         CaseName<LostConnectionCase>);
INSTANTIATE_TEST_SUITE_P(Cases, ChangedFiles,
                         ::testing::Combine(::testing::ValuesIn(kAllEngines),
                                            ::testing::ValuesIn(kChangedFileCases)),
                         CaseName<ChangedFileCase>);

}  // namespace
}  // namespace palvo::testing
