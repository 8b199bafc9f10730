// The line and field rules of an import file in another character set than
// UTF-8, on the reader alone: widths in bytes of the file, text converted
// after the cut, and the byte that does not convert found by its offset.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/file_encoding.h"
#include "receiving/import/import_fields.h"
#include "receiving/import/import_file.h"
#include "receiving/import/import_layout.h"
#include "receiving/import/import_record.h"
#include "tests/support/temp_dir.h"

namespace palvo {
namespace {

using palvo::testing::TempDir;
using palvo::testing::WriteFile;

FileEncoding Opened(const char* name) {
  FileEncoding encoding;
  std::string error;
  EXPECT_TRUE(encoding.Open(name, error)) << error;
  return encoding;
}

struct TextCase {
  const char* name;
  const char* encoding;
  std::string line;
  std::int16_t field;
  std::uint16_t width;
  bool ok;
  std::string text;        // UTF-8; "previous" when refused
  std::size_t bad_offset;  // in the line, when refused
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class EncodedTextFields : public ::testing::TestWithParam<TextCase> {};

TEST_P(EncodedTextFields, AreCutInFileBytesThenConverted) {
  const TextCase& c = GetParam();
  FileEncoding encoding = Opened(c.encoding);
  std::string out = "previous";
  const Conversion conversion = GetTextField(c.line, c.field, c.width, true, out, encoding);
  EXPECT_EQ(conversion.ok, c.ok);
  EXPECT_EQ(out, c.text);
  if (!c.ok) {
    EXPECT_EQ(conversion.bad_offset, c.bad_offset);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EncodedTextFields,
    ::testing::Values(
        // 11 bytes in the file, 13 in UTF-8: the whole name fits its width.
        TextCase{"AccentedNameFillsItsWidth", "windows-1252", "VND|V1|Jos\xE9 M\xFCller|", 2, 11,
                 true, "Jos\xC3\xA9 M\xC3\xBCller", 0},
        // These bytes are also UTF-8 (an e-acute); the UTF-8 rule would cut
        // at 2, the file's set cuts at 3.
        TextCase{"CutAfterTheWidthWhateverTheBytes", "windows-1252", "VND|\xC3\xA9\xC3\xA9|", 1, 3,
                 true, "\xC3\x83\xC2\xA9\xC3\x83", 0},
        TextCase{"TrimmedAfterConverting", "windows-1252", "VND|  \xE9  |", 1, 10, true, "\xC3\xA9",
                 0},
        TextCase{"UnreadByteIsFoundInTheLine", "windows-1252",
                 "VND|V1|ab\x81"
                 "cd|",
                 2, 10, false, "previous", 9},
        TextCase{"UnreadByteBeyondTheWidthIsCutOff", "windows-1252", "VND|V1|abc\x81", 2, 3, true,
                 "abc", 0},
        // A cut never splits a character of two bytes.
        TextCase{"DoubleByteCharacterCutWhole", "CP932", "VND|\x82\xA0\x82\xA2|", 1, 3, true,
                 "\xE3\x81\x82", 0},
        TextCase{"FieldEndingInALeadByte", "CP932", "VND|a\x82|b", 1, 10, false, "previous", 5}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(EncodedRecordFields, NameTheFirstUnreadByteOfTheLine) {
  FileEncoding encoding = Opened("windows-1252");
  ImportLayout layout;
  LoadLayout(eTabVendor, layout);
  ImportRecord record;
  const Conversion conversion =
      ReadRecordFields(eTabVendor, layout, "VND|V\x81|N\x8D", record, encoding);
  EXPECT_FALSE(conversion.ok);
  EXPECT_EQ(conversion.bad_offset, 5u);
}

TEST(EncodedRecordFields, ConvertTheTextsOfTheLine) {
  FileEncoding encoding = Opened("windows-1252");
  ImportLayout layout;
  LoadLayout(eTabVendor, layout);
  ImportRecord record;
  EXPECT_TRUE(ReadRecordFields(eTabVendor, layout, "VND|\xC9-1|M\xFCller", record, encoding).ok);
  EXPECT_EQ(record.ID, "\xC3\x89-1");
  EXPECT_EQ(record.Descr, "M\xC3\xBCller");
}

// In CP932, GB18030 and Big5 the second byte of a character may be the
// byte of "|": such a line is cut into its fields by character, and every
// field after that character keeps its own slot.
struct SplitCase {
  const char* name;
  const char* encoding;
  ImportTable table;
  std::string line;
  std::function<void(const ImportRecord&)> expect;
};
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class FieldsAfterATrailBar : public ::testing::TestWithParam<SplitCase> {};

TEST_P(FieldsAfterATrailBar, KeepTheirSlots) {
  const SplitCase& c = GetParam();
  FileEncoding encoding = Opened(c.encoding);
  ImportLayout layout;
  LoadLayout(c.table, layout);
  ImportRecord record;
  const Conversion conversion = ReadRecordFields(c.table, layout, c.line, record, encoding);
  EXPECT_TRUE(conversion.ok) << conversion.bad_offset;
  c.expect(record);
}

INSTANTIATE_TEST_SUITE_P(Cases, FieldsAfterATrailBar,
                         ::testing::Values(
                             // PRD|A100|Widget|ポンプ|EA|12|Alt|CLS1; "ポ" is 83 7C. Field 3 is
                             // not read, so a split there shifted every later field unnoticed.
                             SplitCase{"Cp932ItemWithKatakanaInAnUnreadField", "CP932", eTabItem,
                                       "PRD|A100|Widget|\x83\x7C\x83\x93\x83\x76|EA|12|Alt|CLS1",
                                       [](const ImportRecord& r) {
                                         EXPECT_EQ(r.ID, "A100/EA");
                                         EXPECT_EQ(r.UM, "EA");
                                         EXPECT_EQ(r.UMMult, 12);
                                         EXPECT_EQ(r.AltDesc2, "Alt");
                                         EXPECT_EQ(r.ClassText, "CLS1");
                                       }},
                             SplitCase{"Cp932ItemDescriptionEndingInATrailBar", "CP932", eTabItem,
                                       "PRD|A100|\x83\x7C|x|EA|2",
                                       [](const ImportRecord& r) {
                                         EXPECT_EQ(r.Descr, "\xE3\x83\x9D");
                                         EXPECT_EQ(r.ID, "A100/EA");
                                         EXPECT_EQ(r.UMMult, 2);
                                       }},
                             // XRF|C001|A100|脇|EA; "脇" is C3 7C. Split there, the broken first
                             // byte landed in the customer item's code and the record was refused.
                             SplitCase{"Gb18030CustomerItemCode", "GB18030", eTabCustomerItem,
                                       "XRF|C001|A100|\xC3\x7C|EA",
                                       [](const ImportRecord& r) {
                                         EXPECT_EQ(r.CustomerCode, "C001");
                                         EXPECT_EQ(r.ID, "\xE8\x84\x87");
                                         EXPECT_EQ(r.ItemCode, "A100/EA");
                                       }},
                             // "弋" is A4 7C.
                             SplitCase{"Big5VendorName", "BIG5", eTabVendor, "VND|V1|\xA4\x7C|x",
                                       [](const ImportRecord& r) {
                                         EXPECT_EQ(r.ID, "V1");
                                         EXPECT_EQ(r.Descr, "\xE5\xBC\x8B");
                                       }}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Widths still count bytes of the file and cut before a character.
TEST(EncodedTextFieldsAfterATrailBar, AreCutInFileBytes) {
  FileEncoding encoding = Opened("CP932");
  std::string out;
  ASSERT_TRUE(GetTextField("VND|\x83\x7C\x83\x7C\x83\x7C|x", 1, 5, true, out, encoding).ok);
  EXPECT_EQ(out, "\xE3\x83\x9D\xE3\x83\x9D");
  std::string field;
  std::size_t start = 0;
  EXPECT_EQ(GetDelimitedField("VND|\x83\x7C|x", 2, '|', field, encoding, &start), 0);
  EXPECT_EQ(field, "x");
  EXPECT_EQ(start, 7u);
  EXPECT_EQ(GetDelimitedField("PRD\x83\x7C", 1, '|', field, encoding), -16);
}

// Each line read, with the number of its line and the bytes of that line
// before it.
struct ReadLine {
  std::string text;
  std::size_t number;
  std::size_t offset;
  bool operator==(const ReadLine&) const = default;
};
void PrintTo(const ReadLine& r, std::ostream* os) {
  *os << r.number << "+" << r.offset << ":" << ::testing::PrintToString(r.text);
}

std::vector<ReadLine> ReadAll(const std::string& content, const char* encoding_name) {
  TempDir dir;
  WriteFile(dir.File("import.txt"), content);
  FileEncoding encoding = Opened(encoding_name);
  ImportFile file;
  EXPECT_EQ(file.Open(dir.File("import.txt")), 0);
  std::vector<ReadLine> lines;
  std::string_view line;
  while (file.ReadLine(line, encoding) == LineRead::kLine) {
    lines.push_back({std::string(line), file.LineNumber(), file.LineOffset()});
  }
  return lines;
}

const std::string k1022(1022, 'y');

TEST(EncodedImportFile, ALongLineIsCutByTheFilesCharacterSet) {
  // In windows-1252 these are two characters: the buffer is cut after its
  // 1023 bytes, where UTF-8 would have moved the cut back.
  EXPECT_EQ(ReadAll("VND|A\n" + k1022 + "\xC3\xBC" + "b\nVND|B\n", "windows-1252"),
            (std::vector<ReadLine>{{"VND|A", 1, 0},
                                   {k1022 + "\xC3", 2, 0},
                                   {"\xBC"
                                    "b",
                                    2, 1023},
                                   {"VND|B", 3, 0}}));
  // A character of two bytes that the buffer cannot hold whole starts the
  // rest of the line.
  EXPECT_EQ(ReadAll(k1022 + "\x82\xA0" + "b\n", "CP932"), (std::vector<ReadLine>{{k1022, 1, 0},
                                                                                 {"\x82\xA0"
                                                                                  "b",
                                                                                  1, 1022}}));
}

TEST(EncodedImportFile, UnchangedForUtf8) {
  EXPECT_EQ(ReadAll(k1022 + "\xC3\xBC" + "b\n", "UTF-8"), (std::vector<ReadLine>{{k1022, 1, 0},
                                                                                 {"\xC3\xBC"
                                                                                  "b",
                                                                                  1, 1022}}));
}

}  // namespace
}  // namespace palvo
