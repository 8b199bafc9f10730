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

}  // namespace
}  // namespace palvo
