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
  EXPECT_EQ(Show(ExtractFields(GetParam().line, LayoutFor(GetParam().table))),
            Show(GetParam().expected));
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

}  // namespace
}  // namespace palvo::asset
