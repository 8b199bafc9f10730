#include "core/file_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace palvo {
namespace {

FileEncoding Opened(const std::string& setting) {
  FileEncoding encoding;
  std::string error;
  EXPECT_TRUE(encoding.Open(setting, error)) << setting << ": " << error;
  return encoding;
}

struct Pair {
  const char* charset;
  std::string file;  // bytes as the business system writes them
  std::string utf8;  // text as the store holds it
};

TEST(FileEncodingTest, ConvertsNamesBothWaysByteForByte) {
  const Pair pairs[] = {
      {"windows-1252", "Jos\xE9 M\xFCller", "José Müller"},
      {"windows-1252", "Fran\xE7oise B\x9Cuf", "Françoise Bœuf"},
      {"windows-1252", "\x8Akoda \x80 12,50", "Škoda € 12,50"},
      {"WINDOWS-1252", "VND|1001|\xC5ngstr\xF6m \xD8rsted|\r", "VND|1001|Ångström Ørsted|\r"},
      {"CP1252", "Jos\xE9", "José"},
      {"ISO-8859-1", "Jos\xE9 M\xFCller", "José Müller"},
      {"CP850", "M\x81ller \x82t\x82", "Müller été"},
      {"CP932", "\x93\x8C\x8B\x9E", "東京"},
      {"GB18030", "\x81\x30\x81\x30 \xA8\xA6", "\u0080 é"},
      {"windows-1252", "", ""},
  };
  for (const Pair& pair : pairs) {
    SCOPED_TRACE(pair.charset + (" " + pair.utf8));
    FileEncoding encoding = Opened(pair.charset);
    EXPECT_FALSE(encoding.IsUtf8());
    EXPECT_EQ(encoding.Name(), pair.charset);

    std::string text = pair.file;
    const Conversion in = encoding.ToUtf8(text);
    EXPECT_TRUE(in.ok) << in.bad_offset;
    EXPECT_EQ(text, pair.utf8);

    const Conversion out = encoding.FromUtf8(text);
    EXPECT_TRUE(out.ok) << out.bad_offset;
    EXPECT_EQ(text, pair.file);
  }
}

struct Refusal {
  const char* charset;
  std::string text;
  std::size_t bad_offset;
};

TEST(FileEncodingTest, RefusesFileBytesThatDoNotReadWithTheirOffset) {
  const Refusal refusals[] = {
      {"windows-1252", "\x81", 0},
      {"windows-1252", "Caf\xE9 \x81", 5},
      {"windows-1252", "VND|1001|M\x8Dller|", 10},
      {"windows-1252", "ok\x90\x9D", 2},
      // The field ends in the middle of a character of two bytes.
      {"CP932", "\x93\x8C\x8B", 2},
      // Found by fuzzing: before the cut character stands one that reads but
      // writes back as other bytes (EE E3, an IBM extension); it is the
      // first fault, not the cut at the end.
      {"CP932", "3\xE6\x96\x0C\xAD\xEE\xE3\x82\xAC\x89", 5},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.charset + (" at " + std::to_string(refusal.bad_offset)));
    FileEncoding encoding = Opened(refusal.charset);
    std::string text = refusal.text;
    const Conversion result = encoding.ToUtf8(text);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.bad_offset, refusal.bad_offset);
    EXPECT_EQ(text, refusal.text);
  }
}

TEST(FileEncodingTest, RefusesOnExportWhatTheFileCharsetCannotWrite) {
  const Refusal refusals[] = {
      {"windows-1252", "Ω", 0},
      {"windows-1252", "José Ω", 6},
      {"windows-1252", "Snow ☃ man", 5},
      {"ISO-8859-1", "12 €", 3},
      {"CP850", "Łódź", 0},
      // Stored text that is not UTF-8 is not written either.
      {"windows-1252", "Caf\xC3", 3},
      {"windows-1252",
       "a\xFF"
       "b",
       1},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.charset + (" " + refusal.text));
    FileEncoding encoding = Opened(refusal.charset);
    std::string text = refusal.text;
    const Conversion result = encoding.FromUtf8(text);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.bad_offset, refusal.bad_offset);
    EXPECT_EQ(text, refusal.text);
  }
}

TEST(FileEncodingTest, Utf8SettingsLeaveTextAsItIs) {
  // Also when the encoding held another character set before.
  FileEncoding encoding = Opened("windows-1252");
  for (const char* setting : {"", "UTF-8", "utf-8", "utf8", "Utf8", " UTF-8 "}) {
    SCOPED_TRACE(std::string("\"") + setting + "\"");
    std::string error;
    ASSERT_TRUE(encoding.Open(setting, error)) << error;
    EXPECT_TRUE(encoding.IsUtf8());
    EXPECT_EQ(encoding.Name(), "UTF-8");
    for (const std::string& original : {std::string("José Müller"), std::string("Caf\xE9")}) {
      std::string text = original;
      EXPECT_TRUE(encoding.ToUtf8(text).ok);
      EXPECT_EQ(text, original);
      EXPECT_TRUE(encoding.FromUtf8(text).ok);
      EXPECT_EQ(text, original);
    }
  }
  EXPECT_TRUE(FileEncoding().IsUtf8());
}

TEST(FileEncodingTest, RefusesSettingsThatNameNoUsableCharsetNamingTheValue) {
  const char* settings[] = {
      "windows-1252x",
      "no such charset",
      // Options would drop or change what does not convert.
      "windows-1252//TRANSLIT",
      "windows-1252//IGNORE",
      // ASCII is not kept, or the set switches within a line.
      "UTF-16",
      "IBM037",
      "UTF-7",
      "ISO-2022-JP",
      "ISO-2022-KR",
  };
  for (const char* setting : settings) {
    SCOPED_TRACE(setting);
    FileEncoding encoding = Opened("CP850");
    std::string error;
    EXPECT_FALSE(encoding.Open(setting, error));
    EXPECT_NE(error.find(std::string("ForeAftFileEncoding \"") + setting + "\""), std::string::npos)
        << error;
    // The encoding stays as it was.
    EXPECT_EQ(encoding.Name(), "CP850");
    std::string text = "M\x81ller";
    EXPECT_TRUE(encoding.ToUtf8(text).ok);
    EXPECT_EQ(text, "Müller");
  }
}

struct Cut {
  const char* charset;
  std::string file;
  std::size_t width;
  std::size_t cut;     // CutPosition
  std::string fitted;  // FitToWidth
};

TEST(FileEncodingTest, CutsAndPadsToFileBytesWithoutSplittingACharacter) {
  const Cut cuts[] = {
      {"windows-1252", "Jos\xE9 M\xFCller", 4, 4, "Jos\xE9"},
      {"windows-1252", "M\xFCller", 10, 6, "M\xFCller    "},
      {"UTF-8", "José", 4, 3, "Jos "},
      {"UTF-8", "José", 5, 5, "José"},
      {"CP932", "A\x93\x8C\x8B\x9E", 2, 1, "A "},
      {"CP932", "A\x93\x8C\x8B\x9E", 3, 3, "A\x93\x8C"},
      {"CP932", "A\x93\x8C\x8B\x9E", 4, 3, "A\x93\x8C "},
      {"CP932", "A\x93\x8C\x8B\x9E", 6, 5, "A\x93\x8C\x8B\x9E "},
      // The second byte of this character is an ASCII letter.
      {"CP932", "\x83\x41\x83\x41", 3, 2, "\x83\x41 "},
      {"GB18030", "x\x81\x30\x81\x30y", 3, 1, "x  "},
      {"GB18030", "x\x81\x30\x81\x30y", 5, 5, "x\x81\x30\x81\x30"},
      // A byte that does not read does not stop the cut from finding the
      // characters after it.
      {"CP932", "\x80\x93\x8C", 2, 1, "\x80 "},
  };
  for (const Cut& cut : cuts) {
    SCOPED_TRACE(cut.charset + (" width " + std::to_string(cut.width)));
    FileEncoding encoding = Opened(cut.charset);
    EXPECT_EQ(encoding.CutPosition(cut.file, cut.width), cut.cut);
    std::string text = cut.file;
    encoding.FitToWidth(text, cut.width);
    EXPECT_EQ(text, cut.fitted);
  }
}

// Where a separator stands: by character, never inside one.
struct SeparatorCase {
  const char* name;
  const char* charset;
  std::string line;
  char ascii;
  std::size_t from;
  std::size_t found;
};
void PrintTo(const SeparatorCase& c, std::ostream* os) { *os << c.name; }

class Separators : public ::testing::TestWithParam<SeparatorCase> {};

TEST_P(Separators, AreFoundByCharacterNeverInsideOne) {
  const SeparatorCase& c = GetParam();
  FileEncoding encoding = Opened(c.charset);
  EXPECT_EQ(encoding.FindCharacter(c.line, c.ascii, c.from), c.found);
}

constexpr std::size_t kNone = std::string_view::npos;

INSTANTIATE_TEST_SUITE_P(
    Cases, Separators,
    ::testing::Values(
        // "ポ" is 83 7C in CP932.
        SeparatorCase{"Cp932SecondByteIsNoSeparator", "CP932", "\x83\x7C|x", '|', 0, 2},
        SeparatorCase{"Cp932FieldOfKatakana", "CP932", "Widget|\x83\x7C\x83\x93\x83\x76|EA", '|', 7,
                      13},
        SeparatorCase{"Cp932NoSeparatorAfterTheCharacter", "CP932", "PRD\x83\x7C", '|', 0, kNone},
        // A lead byte that starts no character with the byte after it: the
        // bar is a separator after a byte that does not read.
        SeparatorCase{"Cp932ByteThatStartsNoCharacter", "CP932", "\x85|x", '|', 0, 1},
        SeparatorCase{"Cp932LeadByteAtTheEnd", "CP932", "a\x83", '|', 0, kNone},
        // "脇" is C3 7C in GB18030.
        SeparatorCase{"Gb18030SecondByteIsNoSeparator", "GB18030", "\xC3\x7C|", '|', 0, 2},
        // Characters of four bytes have digits for their second and fourth.
        SeparatorCase{"Gb18030FourByteCharacterHoldsDigits", "GB18030",
                      "\x81\x30\x81\x30"
                      "0",
                      '0', 0, 4},
        // "許" is B3 5C in Big5, "弋" A4 7C.
        SeparatorCase{"Big5SecondByteIsNoSeparator", "BIG5", "\xB3\x5C\xA4\x7C|", '|', 0, 4},
        SeparatorCase{"EucJpHasNoAsciiInsideCharacters", "EUC-JP", "\xC5\xEC|", '|', 0, 2},
        SeparatorCase{"SingleByteSet", "windows-1252", "\xE9|\xE9|", '|', 2, 3},
        SeparatorCase{"Utf8", "UTF-8", "\xC3\xA9|", '|', 0, 2}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// A text converts only when converting it back gives the same text: what a
// set maps one way only is refused, never written as another character or
// as nothing, and never stored as a text that would be written back so.
struct OneWayCase {
  const char* name;
  const char* charset;
  bool to_utf8;
  std::string text;
  std::size_t bad_offset;
  std::size_t bad_length;
};
void PrintTo(const OneWayCase& c, std::ostream* os) { *os << c.name; }

class OneWayCharacters : public ::testing::TestWithParam<OneWayCase> {};

TEST_P(OneWayCharacters, AreRefusedWhereTheyStand) {
  const OneWayCase& c = GetParam();
  FileEncoding encoding = Opened(c.charset);
  std::string text = c.text;
  const Conversion result = c.to_utf8 ? encoding.ToUtf8(text) : encoding.FromUtf8(text);
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.one_way);
  EXPECT_EQ(result.bad_offset, c.bad_offset);
  EXPECT_EQ(result.bad_length, c.bad_length);
  EXPECT_EQ(text, c.text);
}

const char kTagSmallG[] = "\xF3\xA0\x81\xA7";  // U+E0067
const char kCancelTag[] = "\xF3\xA0\x81\xBF";  // U+E007F

INSTANTIATE_TEST_SUITE_P(
    Cases, OneWayCharacters,
    ::testing::Values(
        // CP932 writes these as the bytes of other characters: "¥" as 5C,
        // which reads back as "\".
        OneWayCase{"Cp932Yen", "CP932", false,
                   "Price \xC2\xA5"
                   "100",
                   6, 2},
        OneWayCase{"Cp932Cent", "CP932", false, "\xC2\xA2", 0, 2},
        OneWayCase{"Cp932Pound", "CP932", false, "\xC2\xA3", 0, 2},
        OneWayCase{"Cp932Not", "CP932", false, "\xC2\xAC", 0, 2},
        OneWayCase{"Cp932EmDash", "CP932", false, "a\xE2\x80\x94", 1, 3},
        OneWayCase{"Cp932DoubleVerticalLine", "CP932", false, "\xE2\x80\x96", 0, 3},
        OneWayCase{"Cp932Overline", "CP932", false, "\xE2\x80\xBE", 0, 3},
        OneWayCase{"Cp932MinusSign", "CP932", false, "\xE2\x88\x92", 0, 3},
        OneWayCase{"Cp932WaveDash", "CP932", false, "\xE3\x80\x9C", 0, 3},
        // Tag characters are written as nothing.
        OneWayCase{"Windows1252TagCharacter", "windows-1252", false,
                   std::string("flag") + kTagSmallG, 4, 4},
        OneWayCase{"Iso885915TagCharacter", "ISO-8859-15", false, std::string("x") + kCancelTag, 1,
                   4},
        OneWayCase{"Cp850TagCharacter", "CP850", false, std::string(kTagSmallG) + "x", 0, 4},
        OneWayCase{"Cp932TagCharacter", "CP932", false, std::string("\xE6\x9D\xB1") + kTagSmallG, 3,
                   4},
        // Bytes that read as a character that CP932 writes as other bytes
        // (the NEC and IBM forms of the same character).
        OneWayCase{"Cp932NecApproximatelyEqual", "CP932", true, "\x87\x90", 0, 2},
        OneWayCase{"Cp932NecSelectedIbmKanji", "CP932", true,
                   "ab\xED\x40"
                   "c",
                   2, 2},
        OneWayCase{"Big5DuplicateTen", "BIG5", true, "\xA4\x40\xA2\xCC", 2, 2}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(FileEncodingTest, ABackslashAndAWideYenStillConvertInCp932) {
  FileEncoding encoding = Opened("CP932");
  std::string text = "C:\\ \xEF\xBF\xA5";  // "\" and "￥"
  ASSERT_TRUE(encoding.FromUtf8(text).ok);
  EXPECT_EQ(text, "C:\\ \x81\x8F");
  EXPECT_TRUE(encoding.ToUtf8(text).ok);
  EXPECT_EQ(text, "C:\\ \xEF\xBF\xA5");
}

}  // namespace
}  // namespace palvo
