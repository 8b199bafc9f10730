// ForeAftFileEncoding on Windows, where the system's code pages stand in for
// iconv: the same names, the same refusals and the same offsets.
#include <gtest/gtest.h>

#include <string>

#include "core/file_encoding.h"

namespace palvo {
namespace {

FileEncoding Opened(const std::string& setting) {
  FileEncoding encoding;
  std::string error;
  EXPECT_TRUE(encoding.Open(setting, error)) << setting << ": " << error;
  return encoding;
}

struct Both {
  const char* setting;
  std::string file_bytes;
  std::string utf8;
};

TEST(CodePageTest, ConvertsBothWaysByteForByte) {
  const Both cases[] = {
      {"windows-1252", "Jos\xE9 M\xFCller \x80 12,50", "José Müller € 12,50"},
      {"CP1252", "\x8Akoda", "Škoda"},
      {"CP850", "M\x81ller \x82t\x82", "Müller été"},
      {"ISO-8859-15", "\xA4 5", "€ 5"},
      {"latin1", "Caf\xE9", "Café"},
      {"Shift_JIS", "\x93\x8C\x8B\x9E", "東京"},
  };
  for (const Both& c : cases) {
    SCOPED_TRACE(c.setting);
    FileEncoding encoding = Opened(c.setting);
    std::string text = c.file_bytes;
    EXPECT_TRUE(encoding.ToUtf8(text).ok);
    EXPECT_EQ(text, c.utf8);
    EXPECT_TRUE(encoding.FromUtf8(text).ok);
    EXPECT_EQ(text, c.file_bytes);
  }
}

struct Refused {
  const char* setting;
  bool to_utf8;
  std::string text;
  std::size_t bad_offset;
};

TEST(CodePageTest, RefusesWhatHasNoFormAndSaysWhere) {
  const Refused cases[] = {
      {"windows-1252", true, "Caf\xE9 \x81", 5},  // a byte 1252 leaves undefined
      {"windows-1252", false, "José Ω", 6},       // no omega in 1252
      {"windows-1252", false, "Caf\xC3", 3},      // UTF-8 cut off
      {"CP850", false, "Łódź", 0},
      {"Shift_JIS", true, "ab\x93", 2},  // a lead byte at the end
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + " " + c.text);
    FileEncoding encoding = Opened(c.setting);
    std::string text = c.text;
    const Conversion result = c.to_utf8 ? encoding.ToUtf8(text) : encoding.FromUtf8(text);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.bad_offset, c.bad_offset);
    EXPECT_EQ(text, c.text);
  }
}

TEST(CodePageTest, CutNeverSplitsADoubleByteCharacter) {
  FileEncoding encoding = Opened("Shift_JIS");
  EXPECT_EQ(encoding.CutPosition("a\x93\x8C\x8B\x9E", 2), 1u);
  EXPECT_EQ(encoding.CutPosition("a\x93\x8C\x8B\x9E", 3), 3u);
  std::string field = "a\x93\x8C";
  encoding.FitToWidth(field, 2);
  EXPECT_EQ(field, "a ");
}

TEST(CodePageTest, SeparatorsAreFoundByCharacter) {
  // "ポ" is 83 7C in code page 932, "弋" A4 7C in 950.
  FileEncoding japanese = Opened("Shift_JIS");
  EXPECT_EQ(japanese.FindCharacter("\x83\x7C|x", '|', 0), 2u);
  FileEncoding chinese = Opened("Big5");
  EXPECT_EQ(chinese.FindCharacter("\xA4\x7C|x", '|', 0), 2u);
}

TEST(CodePageTest, TextConvertsOnlyWhenItConvertsBack) {
  FileEncoding japanese = Opened("Shift_JIS");
  // The NEC form of "≒": the code page writes the character as 81 E0.
  std::string bytes = "a\x87\x90";
  const Conversion read = japanese.ToUtf8(bytes);
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(read.bad_offset, 1u);
  EXPECT_EQ(bytes, "a\x87\x90");
  // "¥" would be written as the byte of "\".
  std::string yen = "Price \xC2\xA5";
  const Conversion written = japanese.FromUtf8(yen);
  EXPECT_FALSE(written.ok);
  EXPECT_EQ(written.bad_offset, 6u);
  // A tag character would be written as nothing, or as the default.
  FileEncoding western = Opened("windows-1252");
  std::string tagged = "flag\xF3\xA0\x81\xA7";
  const Conversion tag = western.FromUtf8(tagged);
  EXPECT_FALSE(tag.ok);
  EXPECT_EQ(tag.bad_offset, 4u);
}

TEST(CodePageTest, NamesThatAreNoUsableCharacterSetAreRefused) {
  for (const char* setting : {"windows-1252x", "ISO-2022-JP", "UTF-16", "no such set", "GB18030"}) {
    FileEncoding encoding;
    std::string error;
    EXPECT_FALSE(encoding.Open(setting, error)) << setting;
    EXPECT_NE(error.find(setting), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace palvo
