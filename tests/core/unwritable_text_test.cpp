// The words a box uses for a stored text that the export file's character
// set cannot write.
#include "core/unwritable_text.h"

#include <gtest/gtest.h>

#include <string>

namespace palvo {
namespace {

struct RefusalCase {
  const char* name;
  const char* encoding;
  std::string text;
  bool ok;
  std::string result;  // the file bytes, or the reason of the refusal
};
// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// RefusalCase. A failing case is then shown by its name.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class UnwritableTexts : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(UnwritableTexts, NameTheCharacterAndWhereItStands) {
  const RefusalCase& c = GetParam();
  FileEncoding encoding;
  std::string error;
  ASSERT_TRUE(encoding.Open(c.encoding, error)) << error;
  // ToFileBytes converts in place, so it gets a copy and c.text stays available for the comparison
  // after a refusal.
  std::string text = c.text;
  UnwritableText refusal;
  ASSERT_EQ(ToFileBytes(encoding, "Descr", text, refusal), c.ok);
  if (c.ok) {
    EXPECT_EQ(text, c.result);
  } else {
    // A refusal must leave the text as it was, with no half-converted start.
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(refusal.field, "Descr");
    EXPECT_EQ(UnwritableTextReason(refusal, encoding), c.result);
  }
}

// Positions count bytes from 1: in "Ohm \xCE\xA9" four bytes come first, so the character stands
// at byte 5. A byte that is not part of valid UTF-8 is named in hex instead of being quoted. A
// UTF-8 target takes even 0xFF unchanged. Some literals are split because the next character is a
// hex digit and would join the escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnwritableTexts,
    ::testing::Values(
        RefusalCase{"Converted", "windows-1252", "Caf\xC3\xA9 \xE2\x82\xAC", true, "Caf\xE9 \x80"},
        RefusalCase{"Utf8PassesUnchecked", "UTF-8", "ab\xFF", true, "ab\xFF"},
        RefusalCase{"TwoByteCharacter", "windows-1252", "Ohm \xCE\xA9", false,
                    "the character \"\xCE\xA9\" in Descr (byte 5) has no form in windows-1252"},
        RefusalCase{"FourByteCharacter", "windows-1252", "\xF0\x9F\x98\x80!", false,
                    "the character \"\xF0\x9F\x98\x80\" in Descr (byte 1) has no form in "
                    "windows-1252"},
        RefusalCase{"EuroInLatin1", "ISO-8859-1", "5 \xE2\x82\xAC", false,
                    "the character \"\xE2\x82\xAC\" in Descr (byte 3) has no form in ISO-8859-1"},
        RefusalCase{"StoredTextNotUtf8", "windows-1252",
                    "ab\xFF"
                    "c",
                    false, "the byte 0xFF in Descr (byte 3) has no form in windows-1252"},
        RefusalCase{"StoredTextEndingInALeadByte", "windows-1252", "ab\xC3", false,
                    "the byte 0xC3 in Descr (byte 3) has no form in windows-1252"},
        // Written as 5C, which reads back as a backslash.
        RefusalCase{"YenInCp932", "CP932",
                    "\xC2\xA5"
                    "100",
                    false, "the character \"\xC2\xA5\" in Descr (byte 1) has no form in CP932"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace palvo
