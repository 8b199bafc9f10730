// The line and field rules of the import file, on the reader alone.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "receiving/import/column_maps.h"
#include "receiving/import/import_fields.h"
#include "receiving/import/import_file.h"
#include "receiving/import/import_layout.h"
#include "receiving/import/import_record.h"
#include "receiving/import/row_values.h"
#include "tests/support/temp_dir.h"

namespace palvo {
namespace {

using namespace std::string_literals;
using palvo::testing::TempDir;
using palvo::testing::WriteFile;

struct Lines {
  std::vector<std::string> lines;
  LineRead last = LineRead::kLine;
};

Lines ReadAll(std::FILE* file) {
  Lines result;
  ImportLineBuffer buffer;
  std::string_view line;
  while ((result.last = ReadImportFileLine(file, buffer, line)) == LineRead::kLine) {
    result.lines.emplace_back(line);
  }
  return result;
}

Lines ReadAllOf(const std::string& content) {
  TempDir dir;
  WriteFile(dir.File("import.txt"), content);
  std::FILE* file = std::fopen(dir.File("import.txt").c_str(), "r");
  Lines result = ReadAll(file);
  std::fclose(file);
  return result;
}

struct LineCase {
  const char* name;
  std::string content;
  std::vector<std::string> lines;
};
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class LineRules : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineRules, SplitsTheFileIntoLines) {
  Lines read = ReadAllOf(GetParam().content);
  EXPECT_EQ(read.last, LineRead::kEnd);
  EXPECT_EQ(read.lines, GetParam().lines);
}

const std::string k1500(1500, 'x');
const std::string k1022(1022, 'y');
const std::string k1023(1023, 'z');

INSTANTIATE_TEST_SUITE_P(
    Cases, LineRules,
    ::testing::Values(
        LineCase{"Empty", "", {}}, LineCase{"LineFeeds", "VND|A\nVND|B\n", {"VND|A", "VND|B"}},
        LineCase{"CarriageReturnBeforeLineFeed", "VND|A\r\nVND|B\r\n", {"VND|A", "VND|B"}},
        LineCase{"CarriageReturnElsewhereKept", "VND|A\rB\n\r\r\n", {"VND|A\rB", "\r"}},
        LineCase{"LastLineWithoutLineFeed", "VND|A\nVND|B", {"VND|A", "VND|B"}},
        LineCase{"BlankLines", "\n\nVND|A\n", {"", "", "VND|A"}},
        LineCase{"LongLineContinuesAsNextLine",
                 k1500 + "\nVND|A\n",
                 {k1500.substr(0, 1023), k1500.substr(1023), "VND|A"}},
        LineCase{"FullBufferThenLineFeed", k1023 + "\nVND|A\n", {k1023, "", "VND|A"}},
        LineCase{"FullBufferEndingInCarriageReturnBeforeLineFeed",
                 k1022 + "\r\nVND|A\n",
                 {k1022, "VND|A"}},
        LineCase{"FullBufferEndingInCarriageReturnAtEnd", k1022 + "\r", {k1022 + "\r"}},
        // A character that the buffer cannot hold whole starts the next line.
        LineCase{"TwoByteCharacterCutByTheBuffer",
                 k1022 + "\xC3\xBC" + "b\n",
                 {k1022,
                  "\xC3\xBC"
                  "b"}},
        LineCase{"ThreeByteCharacterCutByTheBuffer",
                 k1022.substr(1) + "\xE2\x82\xAC\n",
                 {k1022.substr(1), "\xE2\x82\xAC"}},
        LineCase{"CharacterEndingTheBufferStaysWhole",
                 k1022.substr(1) + "\xC3\xBC" + "b\n",
                 {k1022.substr(1) + "\xC3\xBC", "b"}},
        // A zero byte is part of its line: the line is read by its length.
        LineCase{"ZeroByteKeepsTheRestOfTheLine",
                 "VND|V1|Acme\0 Supply|junk\nVND|V2|B\n"s,
                 {"VND|V1|Acme\0 Supply|junk"s, "VND|V2|B"}},
        LineCase{"ZeroByteEndingTheLastLine", "VND|A\nVND|B\0"s, {"VND|A", "VND|B\0"s}},
        LineCase{"ZeroBytesOnly", "\0\0\n\0"s, {"\0\0"s, "\0"s}},
        LineCase{"ZeroByteInAFullBuffer",
                 k1022.substr(1) + std::string(1, '\0') + "ab\n",
                 {k1022.substr(1) + std::string(1, '\0') + "a", "b"}},
        // Whatever follows, a lead byte is not left alone at the end.
        LineCase{"LeadByteBeforeTextThatIsNotUtf8",
                 k1022 + "\xC3\xFF" + "b\n",
                 {k1022,
                  "\xC3\xFF"
                  "b"}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// A stream that yields its text and then fails, like a disk or network
// share that stops answering part-way through the file.
struct FailingSource {
  std::string text;
  std::size_t at = 0;
};

ssize_t ReadThenFail(void* cookie, char* buffer, size_t size) {
  auto* source = static_cast<FailingSource*>(cookie);
  if (source->at == source->text.size()) {
    errno = EIO;
    return -1;
  }
  std::size_t n = std::min(size, source->text.size() - source->at);
  std::memcpy(buffer, source->text.data() + source->at, n);
  source->at += n;
  return static_cast<ssize_t>(n);
}

TEST(ReadImportFileLine, AReadFailureIsNotTheEndOfTheFile) {
  FailingSource source{"VND|A\nVND|B\nVND|C"};
  cookie_io_functions_t functions{ReadThenFail, nullptr, nullptr, nullptr};
  std::FILE* file = fopencookie(&source, "r", functions);
  ASSERT_NE(file, nullptr);
  Lines read = ReadAll(file);
  const int error_number = errno;
  std::fclose(file);
  EXPECT_EQ(read.lines, (std::vector<std::string>{"VND|A", "VND|B"}));
  EXPECT_EQ(read.last, LineRead::kFailed);
  EXPECT_EQ(error_number, EIO);
}

TEST(ImportFile, ADirectoryOpensButCannotBeRead) {
  TempDir dir;
  ImportFile file;
  ASSERT_EQ(file.Open(dir.path()), 0);
  std::string_view line;
  FileEncoding utf8;
  EXPECT_EQ(file.ReadLine(line, utf8), LineRead::kFailed);
  EXPECT_EQ(errno, EISDIR);
}

TEST(ImportFile, NumbersTheLinesOfTheFile) {
  TempDir dir;
  WriteFile(dir.File("import.txt"), "VND|A\n" + k1500 + "\n" + k1023 + "\nVND|B\n");
  ImportFile file;
  ASSERT_EQ(file.Open(dir.File("import.txt")), 0);
  std::string_view line;
  std::vector<std::pair<std::size_t, bool>> read;  // line number, cut
  FileEncoding utf8;
  while (file.ReadLine(line, utf8) == LineRead::kLine)
    read.emplace_back(file.LineNumber(), file.LineCut());
  // The rest of a long line, and the empty rest after a full buffer, keep
  // the number of their line; only a line with more text is cut.
  EXPECT_EQ(read, (std::vector<std::pair<std::size_t, bool>>{
                      {1, false}, {2, true}, {2, false}, {3, false}, {3, false}, {4, false}}));
}

TEST(ImportFile, OpenGivesTheErrorNumber) {
  TempDir dir;
  ImportFile file;
  EXPECT_EQ(file.Open(dir.File("missing.txt")), ENOENT);
  EXPECT_FALSE(file.IsOpen());
}

struct TagCase {
  ImportTable table;
  const char* line;
  bool matches;
};
void PrintTo(const TagCase& c, std::ostream* os) {
  *os << static_cast<int>(c.table) << " " << ::testing::PrintToString(std::string(c.line));
}

class PassTags : public ::testing::TestWithParam<TagCase> {};

TEST_P(PassTags, TakesLinesOfThePassOnly) {
  EXPECT_EQ(MatchesPassTag(GetParam().table, GetParam().line), GetParam().matches)
      << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PassTags,
    ::testing::Values(TagCase{eTabVendor, "VND|X", true}, TagCase{eTabVendor, "VND|", false},
                      TagCase{eTabVendor, "VND", false}, TagCase{eTabVendor, "", false},
                      TagCase{eTabVendor, "VNDX|A", true}, TagCase{eTabVendor, "vnd|A", false},
                      TagCase{eTabVendor, "CUS|A", false}, TagCase{eTabItem, "PRD|A", true},
                      TagCase{eTabVendorItem, "UPC|A", true}, TagCase{eTabCustomer, "CUS|A", true},
                      TagCase{eTabCustomerItem, "XRF|A", true},
                      TagCase{eTabCustomerItem, "CUS|A", false},
                      TagCase{static_cast<ImportTable>(1), "VND|A", false},
                      TagCase{static_cast<ImportTable>(0), "PRD|A", false}),
    [](const auto& param_info) {
      auto word = [](const std::string& text) {
        std::string name;
        for (char c : text) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name.empty() ? std::string("empty") : name;
      };
      return "Pass" + std::to_string(static_cast<int>(param_info.param.table)) + "_" +
             word(param_info.param.line) + (param_info.param.matches ? "_Taken" : "_Skipped");
    });

struct DelimitedCase {
  const char* line;
  int field;
  Status result;
  const char* text;
};
void PrintTo(const DelimitedCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(std::string(c.line)) << " field " << c.field;
}

class DelimitedFields : public ::testing::TestWithParam<DelimitedCase> {};

TEST_P(DelimitedFields, CountsSeparatorsFromZero) {
  std::string out = "previous";
  EXPECT_EQ(GetDelimitedField(GetParam().line, GetParam().field, '|', out), GetParam().result);
  EXPECT_EQ(out, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, DelimitedFields,
                         ::testing::Values(DelimitedCase{"VND|V001|North", 0, 0, "VND"},
                                           DelimitedCase{"VND|V001|North", 1, 0, "V001"},
                                           DelimitedCase{"VND|V001|North", 2, 0, "North"},
                                           DelimitedCase{"VND|V001|North", 3, -16, ""},
                                           DelimitedCase{"VND||", 1, 0, ""},
                                           DelimitedCase{"VND||", 2, 0, ""},
                                           DelimitedCase{"VND|a\"b'c|", 1, 0, "a\"b'c"},
                                           DelimitedCase{"", 0, 0, ""},
                                           DelimitedCase{"", 1, -16, ""}),
                         [](const auto& param_info) {
                           auto word = [](const std::string& text) {
                             std::string name;
                             for (char c : text)
                               name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name.empty() ? std::string("empty") : name;
                           };
                           return "Field" + std::to_string(param_info.param.field) + "_of_" +
                                  word(param_info.param.line);
                         });

struct TextCase {
  const char* line;
  std::int16_t field;
  std::uint16_t width;
  bool present;
  const char* text;
};
void PrintTo(const TextCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(std::string(c.line)) << " field " << c.field << " width "
      << c.width;
}

class TextFields : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextFields, CutsThenTrimsAndNeverLeavesEmpty) {
  std::string out = "previous";
  FileEncoding utf8;
  EXPECT_TRUE(GetTextField(GetParam().line, GetParam().field, GetParam().width, GetParam().present,
                           out, utf8)
                  .ok);
  EXPECT_EQ(out, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextFields,
    ::testing::Values(TextCase{"VND|V001|North Supply", 2, 30, true, "North Supply"},
                      TextCase{"VND|ABCDEFGHIJKLMNO|x", 1, 12, true, "ABCDEFGHIJKL"},
                      TextCase{"VND|  X  |", 1, 3, true, "X"},
                      // The cut comes first, so leading blanks count against the width.
                      TextCase{"VND|    X|", 1, 3, true, " "},
                      TextCase{"VND|\t\v\fX\r|", 1, 10, true, "X"},
                      TextCase{"VND|A  B|", 1, 10, true, "A  B"},
                      TextCase{"VND||", 1, 10, true, " "}, TextCase{"VND|X", 2, 10, true, " "},
                      TextCase{"VND|X", 1, 10, false, " "}, TextCase{"VND|X", 1, 0, true, " "},
                      TextCase{"VND|O'Brien|", 1, 12, true, "O'Brien"},
                      // A UTF-8 character the cut would split is left out whole.
                      TextCase{"VND|ab\xC3\xBC|", 1, 3, true, "ab"},
                      TextCase{"VND|ab\xC3\xBC|", 1, 4, true, "ab\xC3\xBC"},
                      TextCase{"VND|a\xE2\x82\xAC|", 1, 3, true, "a"},
                      // Single-byte text is cut after the width, whatever its bytes.
                      TextCase{"VND|M\xFC\xFC|", 1, 2, true, "M\xFC"}),
    [](const auto& param_info) {
      auto word = [](const std::string& text) {
        std::string name;
        for (char c : text) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name.empty() ? std::string("empty") : name;
      };
      const auto& c = param_info.param;
      return word(c.line) + "_field" + std::to_string(c.field) + "_width" +
             std::to_string(c.width) + (c.present ? "" : "_absent");
    });

struct CutCase {
  const char* name;
  std::string text;
  std::size_t width;
  std::size_t position;
};
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class Cuts : public ::testing::TestWithParam<CutCase> {};

TEST_P(Cuts, NeverSplitAUtf8Character) {
  EXPECT_EQ(CutPosition(GetParam().text, GetParam().width), GetParam().position);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Cuts,
    ::testing::Values(CutCase{"Shorter", "abc", 5, 3}, CutCase{"Ascii", "abcdef", 4, 4},
                      CutCase{"BetweenCharacters", "a\xC3\xBCz", 3, 3},
                      CutCase{"InsideTwoBytes", "a\xC3\xBCz", 2, 1},
                      CutCase{"InsideThreeBytes", "a\xE2\x82\xAC", 3, 1},
                      CutCase{"InsideFourBytes", "\xF0\x9F\x98\x80z", 2, 0},
                      // Not UTF-8 (Windows-1252 bytes): cut after the width.
                      CutCase{"SingleByteCodePage", "\xE9\xE8\xE0", 2, 2},
                      CutCase{"ContinuationByteButNotUtf8", "\xE9\x80\x80\xFF", 2, 2},
                      CutCase{"Overlong", "a\xC0\xAF", 2, 2}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

struct NumberCase {
  const char* text;
  std::uint16_t width;
  std::int32_t integer;
  double real;
};
void PrintTo(const NumberCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(std::string(c.text)) << " width " << c.width;
}

class NumberFields : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberFields, ReadLikeAtoiAndAtof) {
  std::string line = std::string("PRD|") + GetParam().text;
  std::int32_t integer = -99;
  double real = -99;
  FileEncoding utf8;
  GetIntField(line, 1, GetParam().width, true, integer, utf8);
  GetRealField(line, 1, GetParam().width, true, real, utf8);
  EXPECT_EQ(integer, GetParam().integer);
  EXPECT_DOUBLE_EQ(real, GetParam().real);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NumberFields,
    ::testing::Values(NumberCase{"12", 9, 12, 12.0}, NumberCase{"1.50", 5, 1, 1.5},
                      NumberCase{"12.50", 9, 12, 12.5}, NumberCase{"  -7x", 9, -7, -7.0},
                      NumberCase{"+3", 9, 3, 3.0}, NumberCase{"", 9, 0, 0.0},
                      NumberCase{"abc", 9, 0, 0.0}, NumberCase{"1e3", 9, 1, 1000.0},
                      NumberCase{"123456", 3, 123, 123.0}, NumberCase{"0.125", 5, 0, 0.125}),
    [](const auto& param_info) {
      auto word = [](const std::string& text) {
        std::string name;
        for (char c : text) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name.empty() ? std::string("empty") : name;
      };
      return word(param_info.param.text) + "_width" + std::to_string(param_info.param.width);
    });

TEST(NumberFields, AbsentReadsAsZero) {
  std::int32_t integer = 5;
  double real = 5;
  FileEncoding utf8;
  GetIntField("PRD|12", 1, 9, false, integer, utf8);
  GetRealField("PRD|12", 1, 0, true, real, utf8);
  EXPECT_EQ(integer, 0);
  EXPECT_EQ(real, 0.0);
}

TEST(Thousandths, TruncatesTowardZeroButComparesTheProduct) {
  EXPECT_EQ(Thousandths(0.125), 125);
  EXPECT_EQ(Thousandths(0.0009), 0);
  EXPECT_EQ(Thousandths(-0.0015), -1);
  EXPECT_EQ(Thousandths(12.5), 12500);
  EXPECT_TRUE(SameThousandths(125, 0.125));
  EXPECT_TRUE(SameThousandths(0, 0.0));
  // Stored 0 for an imported 0.0009 does not compare equal: it is rewritten.
  EXPECT_FALSE(SameThousandths(0, 0.0009));
}

TEST(LoadLayout, ASecondLayoutLeavesNothingOfTheFirst) {
  ImportLayout layout;
  LoadLayout(eTabItem, layout);
  EXPECT_TRUE(layout[Slot::kMessage].present);
  LoadLayout(eTabCustomer, layout);
  for (std::size_t i = 0; i < kLayoutEntries; ++i) {
    const FieldSpec& spec = layout.Entries()[i];
    const bool customer_slot =
        i == static_cast<std::size_t>(Slot::kID) || i == static_cast<std::size_t>(Slot::kDescr);
    EXPECT_EQ(spec.present, customer_slot) << "entry " << i;
    if (!customer_slot) {
      EXPECT_EQ(spec.field, -1) << "entry " << i;
      EXPECT_EQ(spec.width, 0) << "entry " << i;
    }
  }
  EXPECT_EQ(layout[Slot::kID].field, 1);
  EXPECT_EQ(layout[Slot::kID].width, 12);
  EXPECT_EQ(layout[Slot::kDescr].field, 2);
  EXPECT_EQ(layout[Slot::kDescr].width, 30);
}

TEST(LoadLayout, AnotherSelectorKeepsTheClearedTable) {
  ImportLayout layout;
  LoadLayout(eTabItem, layout);
  LoadLayout(static_cast<ImportTable>(3), layout);
  for (const FieldSpec& spec : layout.Entries()) EXPECT_FALSE(spec.present);
}

ImportRecord Read(ImportTable table, const std::string& line, ImportRecord record = {}) {
  ImportLayout layout;
  LoadLayout(table, layout);
  FileEncoding utf8;
  EXPECT_TRUE(ReadRecordFields(table, layout, line, record, utf8).ok);
  return record;
}

TEST(ReadRecordFields, Vendor) {
  ImportRecord r;
  r.Status = 9;
  r.Addr1 = "old";
  r.UM = "kept";
  r = Read(eTabVendor, "VND|V001|North Supply", r);
  EXPECT_EQ(r.ID, "V001");
  EXPECT_EQ(r.Descr, "North Supply");
  EXPECT_EQ(r.Status, 0);
  for (const std::string* slot : {&r.Addr1, &r.Addr2, &r.City, &r.State, &r.Postal, &r.Phone,
                                  &r.Fax, &r.Contact, &r.Message1, &r.Message2}) {
    EXPECT_EQ(*slot, " ");
  }
  EXPECT_EQ(r.UM, "kept");  // not a vendor slot
}

TEST(ReadRecordFields, VendorWithoutName) {
  ImportRecord r = Read(eTabVendor, "VND|X");
  EXPECT_EQ(r.ID, "X");
  EXPECT_EQ(r.Descr, " ");
}

TEST(ReadRecordFields, Item) {
  ImportRecord r;
  r.Retail = 3.5;
  r.LotSerial = "old";
  r.VendorCode = "kept";
  r = Read(eTabItem, "PRD|A100|Widget||EA|1.00|Widget alt|HW|note|12.50|1", r);
  EXPECT_EQ(r.ID, "A100/EA");
  EXPECT_EQ(r.Descr, "Widget");
  EXPECT_EQ(r.AltDesc1, "Widget");
  EXPECT_EQ(r.UM, "EA");
  EXPECT_EQ(r.UMMult, 1);
  EXPECT_EQ(r.AltDesc2, "Widget alt");
  EXPECT_EQ(r.ClassText, "HW");
  EXPECT_EQ(r.Message, "note");
  EXPECT_EQ(r.Weight, 12);
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Retail, 0.0);
  EXPECT_EQ(r.Cost, 0.0);
  EXPECT_EQ(r.LotSerial, " ");
  EXPECT_EQ(r.SiteID, " ");
  EXPECT_EQ(r.AltDesc3, " ");
  EXPECT_EQ(r.VendorCode, "kept");
}

TEST(ReadRecordFields, ShortItemLine) {
  ImportRecord r;
  r.UMMult = 4;
  r.Weight = 4;
  r.Status = 4;
  r.LocationID = 4;
  r = Read(eTabItem, "PRD|A100|Widget", r);
  EXPECT_EQ(r.ID, "A100/ ");
  EXPECT_EQ(r.UM, " ");
  EXPECT_EQ(r.ClassText, " ");
  for (std::int32_t value :
       {r.UMMult, r.Weight, r.Status, r.LocationID, r.InvType, r.StockedItem, r.Price1, r.Price2,
        r.Price3, r.WeightQty, r.AltN1, r.AltN2, r.AltN3}) {
    EXPECT_EQ(value, 0);
  }
}

TEST(StoredMessage, IsCutToTwoHundredFiftyBytesWithoutSplittingACharacter) {
  ImportRecord r;
  r.Message = std::string(249, 'm') + "\xC3\xBC" + "x";
  OdbcDatabase closed;
  item01odbc row(closed);
  AssignCompared(kItemColumns, r, row);
  EXPECT_EQ(row.Message, std::string(249, 'm'));
}

TEST(ReadRecordFields, ItemMessageKeepsItsWidth) {
  ImportRecord r = Read(eTabItem, "PRD|A|B||EA|1||HW|" + std::string(300, 'm') + "|1|1");
  EXPECT_EQ(r.Message, std::string(255, 'm'));
  EXPECT_EQ(r.Weight, 1);
}

TEST(ReadRecordFields, VendorItem) {
  ImportRecord r;
  r.VendorID = 5;
  r = Read(eTabVendorItem, "UPC|A100|0123456789012|1|EA", r);
  EXPECT_EQ(r.ItemCode, "A100/EA");
  EXPECT_EQ(r.ID, "0123456789012");
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Descr, "EA");
  EXPECT_EQ(r.VendorCode, " ");
  EXPECT_EQ(r.Message1, " ");
  EXPECT_EQ(r.VendorID, 5);  // keys come from the lookups, not the line
}

TEST(ReadRecordFields, CustomerItemKeepsTwoCharactersOfItsUnit) {
  ImportRecord r = Read(eTabCustomerItem, "XRF|C01|A100|CUST-A100|CASE");
  EXPECT_EQ(r.CustomerCode, "C01");
  EXPECT_EQ(r.ItemCode, "A100/CA");
  EXPECT_EQ(r.ID, "CUST-A100");
  EXPECT_EQ(r.Descr, "CA");
  EXPECT_EQ(r.Status, 0);
  EXPECT_EQ(r.Message2, " ");
}

struct MissingFieldCase {
  const char* name;
  ImportTable table;
  std::string line;
  int first_missing;  // -1: none
};
void PrintTo(const MissingFieldCase& c, std::ostream* os) { *os << c.name; }

class MissingFields : public ::testing::TestWithParam<MissingFieldCase> {};

TEST_P(MissingFields, NameTheFirstFieldTheLineDoesNotReach) {
  ImportLayout layout;
  LoadLayout(GetParam().table, layout);
  FileEncoding utf8;
  EXPECT_EQ(FirstMissingField(layout, GetParam().line, utf8), GetParam().first_missing);
}

// A trail byte 0x7C of a CP932 character is no separator: "ポ" (83 7C) does
// not reach the unit of measure.
TEST(MissingFieldsInCp932, CountSeparatorsByCharacter) {
  ImportLayout layout;
  LoadLayout(eTabItem, layout);
  FileEncoding cp932;
  std::string error;
  ASSERT_TRUE(cp932.Open("CP932", error)) << error;
  EXPECT_EQ(FirstMissingField(layout, "PRD|A100|Widget|\x83\x7c", cp932), 4);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissingFields,
    ::testing::Values(
        MissingFieldCase{"FullVendor", eTabVendor, "VND|V1|Acme", -1},
        MissingFieldCase{"VendorWithEmptyName", eTabVendor, "VND|V1|", -1},
        MissingFieldCase{"VendorWithoutName", eTabVendor, "VND|V1", 2},
        MissingFieldCase{"CustomerCodeOnly", eTabCustomer, "CUS|K601", 2},
        // Field 3 of an item is not read: the unit of measure is missed.
        MissingFieldCase{"ItemNumberAndDescription", eTabItem, "PRD|P601|Half a line", 4},
        MissingFieldCase{"ItemWithoutStatus", eTabItem, "PRD|A|W||EA|1|W2|HW|m|9", 10},
        MissingFieldCase{"FullItem", eTabItem, "PRD|A|W||EA|1|W2|HW|m|9|1", -1},
        MissingFieldCase{"VendorItemWithoutUnit", eTabVendorItem, "UPC|A100|U1|1", 4},
        MissingFieldCase{"CustomerItemWithoutCode", eTabCustomerItem, "XRF|C1|A100", 3}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace palvo
