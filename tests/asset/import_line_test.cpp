// Reading the asset import file: Windows text lines through a 500-byte
// fgets buffer, and the fixed columns of each pass.
#include "asset/import/import_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace palvo::asset {
namespace {

std::vector<std::string> ReadAll(const std::string& content) {
  std::FILE* file = tmpfile();
  std::fwrite(content.data(), 1, content.size(), file);
  std::rewind(file);
  std::vector<std::string> lines;
  std::string line;
  while (ReadTextLine(file, line)) lines.push_back(line);
  std::fclose(file);
  return lines;
}

struct LineCase {
  const char* name;
  std::string content;
  std::vector<std::string> lines;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class ReadTextLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ReadTextLineTest, SplitsAsWindowsTextFile) {
  EXPECT_EQ(ReadAll(GetParam().content), GetParam().lines);
}

const std::string k499(499, 'x');

INSTANTIATE_TEST_SUITE_P(
    Files, ReadTextLineTest,
    ::testing::Values(LineCase{"LineFeeds", "a\nb\n", {"a", "b"}},
                      LineCase{"CarriageReturnLineFeeds", "a\r\nb\r\n", {"a", "b"}},
                      LineCase{"LastLineWithoutLineFeedKeepsLastCharacter", "a\nbc", {"a", "bc"}},
                      LineCase{"BlankLinesAreLines", "\n\r\n\n", {"", "", ""}},
                      LineCase{"LoneCarriageReturnIsText", "a\rb\n", {"a\rb"}},
                      LineCase{"EmptyFileHasNoLine", "", {}},
                      LineCase{"LongLineInPartsOf499",
                               std::string(600, 'x') + "\n",
                               {k499, std::string(101, 'x')}},
                      LineCase{"Exactly499LeavesLineFeedForAnotherLine", k499 + "\n", {k499, ""}},
                      LineCase{"CarriageReturnLineFeedCountsOnce",
                               std::string(498, 'x') + "\r\nb\r\n",
                               {std::string(498, 'x'), "b"}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

struct FieldCase {
  const char* name;
  AssetImportTable table;
  std::string line;
  ImportLine expected;
};

std::string At(std::size_t column, const std::string& text, std::string line = "") {
  if (line.size() < column) line.append(column - line.size(), ' ');
  return line.replace(column, std::min(text.size(), line.size() - column), text);
}

std::string Show(const ImportLine& l) {
  return "{'" + l.asset_number + "', " + std::to_string(l.dept_number) + ", '" + l.dept_descr +
         "', '" + l.descr + "', " + std::to_string(l.location_number) + ", '" + l.location_descr +
         "', '" + l.model_no + "', '" + l.serial_no + "'}";
}

// A line holding every field, each followed by blanks that are not kept.
const std::string kFullLine =
    At(196, "ignored after column 195",
       At(171, "SN 998877",
          At(141, "LX-14 Pro",
             At(111, "Head Office, 2nd floor",
                At(107, "0123",
                   At(47, "Laptop 14 inch with docking station",
                      At(17, "Finance and Accounting", At(12, "00042", At(0, "A-1001")))))))));

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class ExtractFieldsTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(ExtractFieldsTest, ReadsThePassColumns) {
  FileEncoding utf8;
  Conversion conversion;
  EXPECT_EQ(Show(ExtractFields(GetParam().line, LayoutFor(GetParam().table), utf8, conversion)),
            Show(GetParam().expected));
  EXPECT_TRUE(conversion.ok);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ExtractFieldsTest,
    ::testing::Values(FieldCase{"MasterPassReadsAssetFields",
                                eTabMaster,
                                kFullLine,
                                {"A-1001", 42, "", "Laptop 14 inch with docking station", 123, "",
                                 "LX-14 Pro", "SN 998877"}},
                      FieldCase{"LocationPassReadsLocationOnly",
                                eTabLocation,
                                kFullLine,
                                {"", 0, "", "", 123, "Head Office, 2nd floor", "", ""}},
                      FieldCase{"DepartmentPassReadsDepartmentOnly",
                                eDepartment,
                                kFullLine,
                                {"", 42, "Finance and Accounting", "", 0, "", "", ""}},
                      FieldCase{"LineEndingBeforeLocation",
                                eTabLocation,
                                std::string(106, 'z'),
                                {"", 0, "", "", 0, "", "", ""}},
                      FieldCase{"LineEndingInsideLocationText",
                                eTabLocation,
                                At(107, "0007Stor"),
                                {"", 0, "", "", 7, "Stor", "", ""}},
                      FieldCase{"BlankLine", eTabMaster, "", {}},
                      FieldCase{"DigitsFollowedByLetters",
                                eTabLocation,
                                At(107, "12ab"),
                                {"", 0, "", "", 12, "", "", ""}},
                      FieldCase{"LettersOnly", eDepartment, At(12, "abcde"), {}},
                      FieldCase{"SignAndLeadingBlanks",
                                eDepartment,
                                At(12, "  -1 Dept"),
                                {"", -1, "Dept", "", 0, "", "", ""}},
                      FieldCase{"NumberStopsAtItsWidth",
                                eDepartment,
                                At(12, "1234567"),
                                {"", 12345, "67", "", 0, "", "", ""}},
                      FieldCase{"LeadingBlanksOfTextKept",
                                eTabMaster,
                                At(47, "  Chair\t  ", "Q'1"),
                                {"Q'1", 0, "", "  Chair", 0, "", "", ""}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// In another character set than UTF-8: the columns are bytes of the file,
// their text converted to UTF-8, and a byte that does not convert found by
// its offset in the line.
FileEncoding Opened(const char* name) {
  FileEncoding encoding;
  std::string error;
  EXPECT_TRUE(encoding.Open(name, error)) << error;
  return encoding;
}

struct EncodedFieldCase {
  const char* name;
  const char* encoding;
  AssetImportTable table;
  std::string line;
  ImportLine expected;  // when the line converts
  bool ok;
  std::size_t bad_offset;  // when it does not
};

void PrintTo(const EncodedFieldCase& c, std::ostream* os) { *os << c.name; }

class EncodedFieldsTest : public ::testing::TestWithParam<EncodedFieldCase> {};

TEST_P(EncodedFieldsTest, AreCutInFileBytesThenConverted) {
  const EncodedFieldCase& c = GetParam();
  FileEncoding encoding = Opened(c.encoding);
  Conversion conversion;
  const ImportLine fields = ExtractFields(c.line, LayoutFor(c.table), encoding, conversion);
  EXPECT_EQ(conversion.ok, c.ok);
  if (c.ok) {
    EXPECT_EQ(Show(fields), Show(c.expected));
  } else {
    EXPECT_EQ(conversion.bad_offset, c.bad_offset);
  }
}

std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

const std::string kSixtyAccented = "Chaise \xE0 bras " + Repeated("\xE9", 46);  // 60 bytes

INSTANTIATE_TEST_SUITE_P(
    Lines, EncodedFieldsTest,
    ::testing::Values(
        EncodedFieldCase{"AccentedTextsConverted",
                         "windows-1252",
                         eTabMaster,
                         At(141, "Mod\xE8le", At(47, "Chaise \xE0 bras", "\xC9-1")),
                         {"\xC3\x89-1", 0, "", "Chaise \xC3\xA0 bras", 0, "", "Mod\xC3\xA8le", ""},
                         true,
                         0},
        // 60 bytes in the file, 106 in UTF-8: the whole text fits its width.
        EncodedFieldCase{
            "TextFillsItsWidthInFileBytes",
            "windows-1252",
            eTabMaster,
            At(107, "0001", At(47, kSixtyAccented)),
            {"", 0, "", "Chaise \xC3\xA0 bras " + Repeated("\xC3\xA9", 46), 1, "", "", ""},
            true,
            0},
        EncodedFieldCase{"UnreadByteFoundInTheLine",
                         "windows-1252",
                         eTabMaster,
                         At(141, "LX\x81", At(47, "Chair")),
                         {},
                         false,
                         143},
        EncodedFieldCase{"FirstUnreadByteOfTheLineNamed",
                         "windows-1252",
                         eTabMaster,
                         At(171, "\x8D", At(47, "Ch\x81ir")),
                         {},
                         false,
                         49},
        // A byte that no pass of the line's fields reads is not looked at.
        EncodedFieldCase{"UnreadByteOfAnotherPassIgnored",
                         "windows-1252",
                         eTabLocation,
                         At(111, "Hall", At(47, "Ch\x81ir")),
                         {"", 0, "", "", 0, "Hall", "", ""},
                         true,
                         0},
        // A double-byte character is never split by the width.
        EncodedFieldCase{"DoubleByteCharacterCutWhole",
                         "CP932",
                         eDepartment,
                         At(17, std::string(29, 'd') + "\x82\xA0"),
                         {"", 0, std::string(29, 'd'), "", 0, "", "", ""},
                         true,
                         0}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

std::vector<std::pair<std::string, bool>> ReadAllIn(const std::string& content,
                                                    const char* encoding_name) {
  FileEncoding encoding = Opened(encoding_name);
  std::FILE* file = tmpfile();
  std::fwrite(content.data(), 1, content.size(), file);
  std::rewind(file);
  std::vector<std::pair<std::string, bool>> lines;  // line, cut
  std::string line;
  bool cut = false;
  while (ReadTextLine(file, line, &encoding, &cut)) lines.emplace_back(line, cut);
  std::fclose(file);
  return lines;
}

TEST(ReadTextLineTest, ALongLineIsCutByTheFilesCharacterSet) {
  const std::string k498(498, 'x');
  using Lines = std::vector<std::pair<std::string, bool>>;
  EXPECT_EQ(ReadAllIn(k498 + "\x82\xA0" + "b\nc\n", "CP932"), (Lines{{k498, true},
                                                                     {"\x82\xA0"
                                                                      "b",
                                                                      false},
                                                                     {"c", false}}));
  // Single bytes: cut after 499, as in UTF-8.
  EXPECT_EQ(ReadAllIn(k498 + "\xC3\xBC" + "b\n", "windows-1252"), (Lines{{k498 + "\xC3", true},
                                                                         {"\xBC"
                                                                          "b",
                                                                          false}}));
  EXPECT_EQ(ReadAllIn(k498 + "\xC3\xBC" + "b\n", "UTF-8"), (Lines{{k498 + "\xC3", true},
                                                                  {"\xBC"
                                                                   "b",
                                                                   false}}));
}

}  // namespace
}  // namespace palvo::asset
