// An import file in windows-1252 on a real store: its text is stored as
// UTF-8, and a byte that is no character of the set is refused with its
// line and column while the other records are imported.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/import/import_fixture.h"

namespace palvo::testing {
namespace {

using Strings = std::vector<std::string>;

class ImportEncodingTest : public EngineImportTest {
 protected:
  void UseEncoding(const std::string& name) {
    std::map<std::string, std::string> values = ImportSettings(store_, import_path_);
    values["ForeAftFileEncoding"] = name;
    settings_.Write(values);
  }

  // The notes other than the pass summaries.
  Strings LineNotes() const {
    Strings notes;
    for (const std::string& note : boxes_.notes) {
      if (note.find(" import of ") == std::string::npos) notes.push_back(note);
    }
    return notes;
  }
};

// The vendor code is 11 bytes in the file and 13 in UTF-8: cut to its 12
// bytes after converting, it would lose its last letter.
const char kAccentedFile[] =
    "VND|Jos\xE9 M\xFCller|Caf\xE9 na Pra\xE7"
    "a\n"
    "PRD|CR\xC8ME|Cr\xE8me br\xFBl\xE9"
    "e||EA|1||HW|P\xE2tisserie \x80 5|1|1\n";

TEST_P(ImportEncodingTest, AccentedNamesAreStoredAsUtf8AndFoundUpToDateAgain) {
  UseEncoding("windows-1252");

  ASSERT_EQ(Import(kAccentedFile), 0);

  EXPECT_EQ(boxes_.boxes, Strings{});
  EXPECT_EQ(Query("select ID, Descr from vendor"), (Rows{{"Jos\xC3\xA9 M\xC3\xBCller",
                                                          "Caf\xC3\xA9 na Pra\xC3\xA7"
                                                          "a"}}));
  EXPECT_EQ(Query("select ID, Descr, Message from item"),
            (Rows{{"CR\xC3\x88ME/EA",
                   "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
                   "e",
                   "P\xC3\xA2tisserie \xE2\x82\xAC 5"}}));
  AddChangeRows("hhmodvendor", std::stoi(Value("select UniqueID from vendor")));
  AddChangeRows("hhmoditem", std::stoi(Value("select UniqueID from item")));

  ASSERT_EQ(Import(kAccentedFile), 0);

  const Strings unflagged = {"0", "0", "0"};
  EXPECT_EQ(Flags("hhmodvendor", std::stoi(Value("select UniqueID from vendor"))), unflagged);
  EXPECT_EQ(Flags("hhmoditem", std::stoi(Value("select UniqueID from item"))), unflagged);
}

TEST_P(ImportEncodingTest, AnUnreadByteIsNotedAndTheOtherRecordsAreImported) {
  UseEncoding("windows-1252");
  const std::string rest_of_long_line = "VND|V4|Long \x81";
  const std::string file =
      "VND|V1|Fran\xE7ois\n"
      "VND|V2|Bad \x81 name\n"
      "PRD|A1|Widget||EA|1||HW|Handle \x8D|1|1\n"
      "CUS|C1|Caf\xE9\n"
      "VND|V5|" +
      std::string(1016, 'x') + rest_of_long_line + "\n" + "VND|V3|After\n";

  ASSERT_EQ(Import(file), 0);

  EXPECT_EQ(boxes_.boxes, Strings{});
  const std::string& p = import_path_;
  EXPECT_EQ(LineNotes(),
            (Strings{"import file " + p +
                         ", line 2, column 12: byte 0x81 cannot be read as windows-1252; the VND "
                         "record is not imported",
                     p + " line 5: longer than 1023 bytes; the rest is read as a line of its own",
                     "import file " + p +
                         ", line 5, column 1036: byte 0x81 cannot be read as windows-1252; the "
                         "VND record is not imported",
                     "import file " + p +
                         ", line 3, column 32: byte 0x8D cannot be read as windows-1252; the PRD "
                         "record is not imported"}));
  EXPECT_EQ(Query("select ID, Descr from vendor order by ID"),
            (Rows{{"V1", "Fran\xC3\xA7ois"}, {"V3", "After"}, {"V5", std::string(30, 'x')}}));
  EXPECT_EQ(Value("select count(*) from item"), "0");
  EXPECT_EQ(Query("select Descr from customer"), (Rows{{"Caf\xC3\xA9"}}));
  // The refused records count as refused, and the file was read to its end.
  static const std::regex kVendorSummary(
      "vendor import of .*: lines read 5, added 3, changed 0, "
      "up to date 0, refused 2, skipped 0, short 0, in .*");
  bool summary_found = false;
  for (const std::string& note : boxes_.notes) {
    summary_found = summary_found || std::regex_match(note, kVendorSummary);
  }
  EXPECT_TRUE(summary_found) << ::testing::PrintToString(boxes_.notes);
  EXPECT_FALSE(FileExists(import_path_));
}

// "ポ" is 83 7C in CP932: its second byte is the byte of "|", and the line
// is still cut into its fields by character.
TEST_P(ImportEncodingTest, Cp932ItemWithASecondByteBarKeepsEveryField) {
  UseEncoding("CP932");

  ASSERT_EQ(Import("PRD|A100|Widget|\x83\x7C\x83\x93\x83\x76|EA|12|Alt|CLS1\n"
                   "PRD|B200|\x83\x7C\x83\x93\x83\x76|x|CS|6|Pump|CLS1\n"),
            0);

  EXPECT_EQ(boxes_.boxes, Strings{});
  // Short by character, not by byte: seven fields after the tag each.
  const std::string short_line =
      ": short: a PRD line has 10 fields after its tag, this one ends before field 8; the "
      "missing fields read as blanks or 0";
  EXPECT_EQ(LineNotes(), (Strings{import_path_ + " line 1" + short_line,
                                  import_path_ + " line 2" + short_line}));
  EXPECT_EQ(Query("select ID, Descr, UM, UMMult, AltDesc2 from item order by ID"),
            (Rows{{"A100/EA", "Widget", "EA", "12", "Alt"},
                  {"B200/CS", "\xE3\x83\x9D\xE3\x83\xB3\xE3\x83\x97", "CS", "6", "Pump"}}));
}

// "脇" is C3 7C in GB18030: cut at its second byte, the customer item's
// code would end in half a character and the record be refused.
TEST_P(ImportEncodingTest, Gb18030CustomerItemWithASecondByteBarIsImported) {
  UseEncoding("GB18030");

  ASSERT_EQ(Import("CUS|C001|Shop\n"
                   "PRD|A100|Widget||EA|1\n"
                   "XRF|C001|A100|\xC3\x7C|EA\n"),
            0);

  EXPECT_EQ(boxes_.boxes, Strings{});
  EXPECT_EQ(LineNotes(), Strings{import_path_ +
                                 " line 2: short: a PRD line has 10 fields after its tag, this one "
                                 "ends before field 6; the missing fields read as blanks or 0"});
  EXPECT_EQ(Query("select ID, Descr from customeritem"), (Rows{{"\xE8\x84\x87", "EA"}}));
}

// Bytes that read as a character which the set writes back as other bytes
// (the NEC form of "≒", which CP932 writes as 81 E0) would be stored as a
// text that the export never gives back in the same bytes: the record is
// refused with its note.
TEST_P(ImportEncodingTest, BytesThatWouldBeWrittenBackOtherwiseRefuseTheRecord) {
  UseEncoding("CP932");

  ASSERT_EQ(Import("VND|V1|\x87\x90 Supply\n"
                   "VND|V2|\x81\xE0 Supply\n"),
            0);

  EXPECT_EQ(boxes_.boxes, Strings{});
  EXPECT_EQ(LineNotes(), Strings{"import file " + import_path_ +
                                 ", line 1, column 8: bytes 0x87 0x90 read as a character that "
                                 "CP932 writes back otherwise; the VND record is not imported"});
  EXPECT_EQ(Query("select ID, Descr from vendor"), (Rows{{"V2", "\xE2\x89\x92 Supply"}}));
}

// Without the setting the file is read as UTF-8, unchecked, as it always
// was.
TEST_P(ImportEncodingTest, Utf8IsTheDefault) {
  ASSERT_EQ(Import("VND|V1|Fran\xC3\xA7ois\n"), 0);

  EXPECT_EQ(boxes_.boxes, Strings{});
  EXPECT_EQ(Value("select Descr from vendor"), "Fran\xC3\xA7ois");
}

TEST_P(ImportEncodingTest, ASettingThatNamesNoCharacterSetFailsTheFirstPass) {
  UseEncoding("windows1252x");

  EXPECT_EQ(Import("VND|V1|Fran\xE7ois\n"), -12);

  EXPECT_EQ(boxes_.boxes, (Strings{"ForeAftFileEncoding \"windows1252x\" names no character set "
                                   "known here (for example UTF-8, windows-1252, ISO-8859-1 or "
                                   "CP850; iconv -l lists them all)",
                                   "Caught Error from import->Process(eTabVendor)"}));
  EXPECT_EQ(Value("select count(*) from vendor"), "0");
  EXPECT_TRUE(FileExists(import_path_));
}

INSTANTIATE_TEST_SUITE_P(Engines, ImportEncodingTest, ::testing::ValuesIn(kAllEngines),
                         EngineParamName);

}  // namespace
}  // namespace palvo::testing
