// The notes of the receiving import: what each pass did, which records it
// refused and why, the lines no pass reads, and the write that failed.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/import/import_fixture.h"

namespace palvo::testing {
namespace {

using Strings = std::vector<std::string>;
using ImportNotesTest = EngineImportTest;

// The notes without the time a pass took, which varies from run to run.
Strings WithoutTimes(const Strings& notes) {
  static const std::regex kTime(", in [0-9]+\\.[0-9]{2} s");
  Strings out;
  for (const std::string& note : notes) out.push_back(std::regex_replace(note, kTime, ", in T"));
  return out;
}

const char kMixedFile[] =
    "VND|V001|North Supply\n"                  // 1
    "PRD|A100|Widget||EA|1||HW|Handle|2|1\n"   // 2
    "PRD|A100|Widget case||CS|12||HW||24|1\n"  // 3
    "UPC|A100|0012345678905|1|EA\n"            // 4
    "UPC|Z999|0099999999999|1|EA\n"            // 5: no such item
    "UPC|A100|0012345678905|1|CS\n"            // 6: the code is held by A100/EA
    "CUS|C001|Corner Shop\n"                   // 7
    "XRF|C001|A100|CS-A100|EA\n"               // 8
    "XRF|C009|A100|X|EA\n"                     // 9: no such customer
    "XRF|C001|B777|Y|EA\n"                     // 10: no such item
    "\n"                                       // 11
    "END|12 lines\n";                          // 12: no kind of record

TEST_P(ImportNotesTest, AMixedFileImportedTwiceIsAddedThenUpToDate) {
  const std::string& p = import_path_;
  const Strings refused = {
      p + " line 5: refused: the UPC 0099999999999 names item Z999/EA, which is not in the store",
      p + " line 6: refused: the UPC 0012345678905 of item A100/CS is held by another item",
  };
  const Strings refused_customer_items = {
      p + " line 9: refused: the customer item X names customer C009, which is not in the store",
      p + " line 10: refused: the customer item Y names item B777/EA, which is not in the store",
  };
  auto expected = [&](const std::string& added, const std::string& up_to_date) {
    auto summary = [&](const char* kind, int read, int rows, int refusals) {
      return std::string(kind) + " import of " + p + ": lines read " + std::to_string(read) +
             ", added " + (added == "1" ? std::to_string(rows) : "0") + ", changed 0, up to date " +
             (up_to_date == "1" ? std::to_string(rows) : "0") + ", refused " +
             std::to_string(refusals) + ", skipped 0, short 0, in T";
    };
    Strings notes = {p + " line 12: skipped: \"END\" is not the tag of a record (VND, PRD, UPC, "
                         "CUS, XRF)",
                     summary("vendor", 1, 1, 0), summary("item", 2, 2, 0)};
    notes.insert(notes.end(), refused.begin(), refused.end());
    notes.push_back(summary("vendor item", 3, 1, 2));
    notes.push_back(summary("customer", 1, 1, 0));
    notes.insert(notes.end(), refused_customer_items.begin(), refused_customer_items.end());
    notes.push_back(summary("customer item", 3, 1, 2));
    return notes;
  };

  ASSERT_EQ(Import(kMixedFile), 0);
  EXPECT_EQ(boxes_.boxes, Strings{});
  EXPECT_EQ(WithoutTimes(boxes_.notes), expected("1", "0"));
  EXPECT_EQ(Value("select count(*) from vendoritem"), "1");
  EXPECT_EQ(Value("select count(*) from customeritem"), "1");

  boxes_.notes.clear();
  ASSERT_EQ(Import(kMixedFile), 0);
  EXPECT_EQ(boxes_.boxes, Strings{});
  EXPECT_EQ(WithoutTimes(boxes_.notes), expected("0", "1"));
}

TEST_P(ImportNotesTest, AChangedRowIsCountedAsChanged) {
  store_.Exec("insert into vendor (UniqueID, ID, Descr) values (5, 'V001', 'Old name')");

  ASSERT_EQ(Import("VND|V001|New name\nVND|V002|Other\n"), 0);

  ASSERT_FALSE(boxes_.notes.empty());
  EXPECT_EQ(WithoutTimes({boxes_.notes[0]}),
            Strings{"vendor import of " + import_path_ +
                    ": lines read 2, added 1, changed 1, up to date 0, refused 0, skipped 0, "
                    "short 0, in T"});
}

TEST_P(ImportNotesTest, AMissingFileIsNotedOnce) {
  ASSERT_EQ(RunPasses(*std::make_unique<ImportProcessor>()), 0);

  EXPECT_EQ(boxes_.boxes, Strings{});
  EXPECT_EQ(boxes_.notes, Strings{"no import file at " + import_path_ + ": nothing to import"});
}

TEST_P(ImportNotesTest, ALongLineIsNotedWithItsNumber) {
  ASSERT_EQ(Import("VND|V001|North Supply\nPRD|A1|" + std::string(1100, 'x') + "\nCUS|C1|C\n"), 0);

  ASSERT_FALSE(boxes_.notes.empty());
  EXPECT_EQ(
      boxes_.notes[0],
      import_path_ + " line 2: longer than 1023 bytes; the rest is read as a line of its own");
  // The rest of the long line is part of line 2: it is not noted as a line
  // of no kind.
  for (const std::string& note : boxes_.notes) EXPECT_EQ(note.find("skipped:"), std::string::npos);
  EXPECT_EQ(Value("select count(*) from customer"), "1");
}

TEST_P(ImportNotesTest, AFailedWriteIsNamedAfterItsBoxes) {
  store_.AddRefusingTrigger("refuse_code", "INSERT", "vendoritem", "NEW.ID = 'U3'",
                            "vendor item refused");

  EXPECT_EQ(Import("PRD|A100|Widget||EA\nUPC|A100|U1|1|EA\n\nUPC|A100|U3|1|EA\n"), -8);

  ASSERT_EQ(boxes_.boxes.size(), 3u) << ::testing::PrintToString(boxes_.boxes);
  EXPECT_EQ(boxes_.boxes[0],
            "Palvo conduit: SELECT * from vendoritem where VendorID = ? and ID = ? and ItemID = ?");
  const Strings& notes = boxes_.notes;
  ASSERT_GE(notes.size(), 2u) << ::testing::PrintToString(notes);
  EXPECT_EQ(notes[notes.size() - 2], "the insert into vendoritem failed at import line 4");
  EXPECT_EQ(WithoutTimes({notes.back()}),
            Strings{"vendor item import of " + import_path_ +
                    ": lines read 2, added 1, changed 0, up to date 0, refused 0, skipped 0, "
                    "short 0, in T; stopped before the end of the file"});
}

INSTANTIATE_TEST_SUITE_P(Engines, ImportNotesTest, ::testing::ValuesIn(kAllEngines),
                         EngineParamName);

}  // namespace
}  // namespace palvo::testing
