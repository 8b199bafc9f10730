/*
 * Checks how string values are read from a registry export file, and which errno codes come back
 * when a file, key or value cannot be had. The fixture writes a test's bytes to a file in a
 * temporary directory, opens one fixed key in it and turns a query into text, either the value or
 * "error N", so that one table can hold both outcomes. A query answers from whatever the last Open
 * left in the shared key object, so Open has to come first. In the expected texts, error 2 is
 * ENOENT and error 34 is ERANGE, as Linux numbers them.
 */
#include "core/registry.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "tests/support/temp_dir.h"

namespace palvo {
namespace {

using testing::TempDir;
using testing::WriteFile;

// Files below spell this key with "SOFTWARE" or wholly in lower case and must still open, so the
// tests depend on key names matching without regard to case.
constexpr const char* kKey = "HKEY_LOCAL_MACHINE\\Software\\Tarnell, Inc.\\Palvo\\DataStore";

// The bytes of a UTF-16LE file with a byte-order mark, as the registry
// editor writes it.
std::string Utf16LeFile(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  // Units are copied unchecked, which lets a test write a lone surrogate on purpose.
  for (char16_t unit : text) {
    // The low byte goes first, so U+00FC becomes FC 00. A character above U+FFFF arrives as two
    // units: U+1F4E6 is D83D DCE6 and becomes 3D D8 E6 DC.
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

class RegistryKeyTest : public ::testing::Test {
 protected:
  // Writes `bytes` as the settings file and opens the DataStore key in it.
  int OpenWith(const std::string& bytes) {
    // The path and the key object stay the same within a test, so a second call also exercises
    // reopening.
    WriteFile(path_, bytes);
    return key_.Open(path_, kKey);
  }

  // The value `name` read with a buffer of `buffer_size` bytes, or the error.
  std::string Value(const char* name, std::size_t buffer_size = 256) {
    std::string out;
    int error = key_.QueryString(name, buffer_size, out);
    // A failure becomes text such as "error 2"; no test may store a value that reads like that, or
    // the two could not be told apart.
    return error == 0 ? out : "error " + std::to_string(error);
  }

  TempDir dir_;
  // This must be declared after dir_, because members are initialised in order of declaration and
  // this one calls dir_.File.
  std::string path_ = dir_.File("registry.reg");
  RegistryKey key_;
};

TEST_F(RegistryKeyTest, ReadsUtf16LeFileAsTheRegistryEditorExportsIt) {
  const std::u16string text =
      u"Windows Registry Editor Version 5.00\r\n"
      u"\r\n"
      u"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarnell, Inc.]\r\n"
      u"\r\n"
      u"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarnell, Inc.\\Palvo]\r\n"
      u"\r\n"
      u"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarnell, Inc.\\Palvo\\DataStore]\r\n"
      u"\"DBType\"=\"MySQL\"\r\n"
      u"\"Count\"=dword:00000005\r\n"
      u"\"Binary\"=hex:01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,\\\r\n"
      u"  16,17,18,19,1a,1b,1c,1d,1e,1f\r\n"
      u"\"Expand\"=hex(2):25,00,54,00,45,00,4d,00,50,00,25,00,00,00\r\n"
      u"\"Access_Path\"=\"C:\\\\Palvo\\\\Lager S\u00FCd \U0001F4E6.mdb\"\r\n"
      u"\"ForeAftDll\"=\"recvlink.dll\"\r\n"
      u"\r\n";
  ASSERT_EQ(OpenWith(Utf16LeFile(text)), 0);
  EXPECT_EQ(Value("DBType"), "MySQL");
  // The doubled backslashes come back single, and the surrogate pair comes back as the four UTF-8
  // bytes F0 9F 93 A6. The literal is split after \xBC because a hex escape swallows the hex
  // digits that follow it, and the "d" would be one.
  EXPECT_EQ(Value("Access_Path"),
            "C:\\Palvo\\Lager S\xC3\xBC"
            "d \xF0\x9F\x93\xA6.mdb");
  EXPECT_EQ(Value("ForeAftDll"), "recvlink.dll");
  // These three are in the file, but as dword, hex and hex(2), and they answer like an absent
  // name. Even the expandable string is not handed out as text.
  EXPECT_EQ(Value("Count"), "error 2");
  EXPECT_EQ(Value("Binary"), "error 2");
  EXPECT_EQ(Value("Expand"), "error 2");
}

TEST_F(RegistryKeyTest, ReadsUtf8WithByteOrderMarkAndLfLineEnds) {
  // The mark has to be skipped before the header is compared, and the two-byte characters in the
  // value must come through unchanged.
  ASSERT_EQ(OpenWith("\xEF\xBB\xBFWindows Registry Editor Version 5.00\n\n"
                     "[HKEY_LOCAL_MACHINE\\Software\\Tarnell, Inc.\\Palvo\\DataStore]\n"
                     "\"Path\"=\"/srv/palvo/asset \xC3\xA9t\xC3\xA9.db\"\n"),
            0);
  EXPECT_EQ(Value("Path"), "/srv/palvo/asset \xC3\xA9t\xC3\xA9.db");
}

TEST_F(RegistryKeyTest, ReadsRegedit4Header) {
  ASSERT_EQ(
      OpenWith("REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Tarnell, Inc.\\Palvo\\DataStore]"
               "\r\n\"DBType\"=\"Access\"\r\n"),
      0);
  EXPECT_EQ(Value("DBType"), "Access");
}

// One file with every kind of line; each row names a value and what reads.
TEST_F(RegistryKeyTest, ReadsStringValuesAndIgnoresEverythingElse) {
  // The DataStore section occurs twice, first in lower case, with its subkey and its parent in
  // between. Values of both sections must merge, while those of the subkey, of the parent and from
  // before the first section must stay out.
  ASSERT_EQ(OpenWith("Windows Registry Editor Version 5.00\r\n"
                     "; exported by hand\r\n"
                     "\"Outside\"=\"before any key\"\r\n"
                     "\r\n"
                     "[hkey_local_machine\\software\\tarnell, inc.\\palvo\\datastore]\r\n"
                     "; the store\r\n"
                     "\"DBType\"=\"MySQL\"\r\n"
                     "\"Escaped\"=\"C:\\\\in \\\"quoted\\\"\\\\\"\r\n"
                     "\"Other\\\\Escape\"=\"a\\tb\"\r\n"
                     "\"Empty\"=\"\"\r\n"
                     "\"Spaced\"=\"  kept  \"\r\n"
                     "\"Semicolon\"=\"a;b ; c\"\r\n"
                     "\"Hex\"=hex:00,01,\\\r\n"
                     "  02,03,\\\r\n"
                     "  04\r\n"
                     "\"After\"=\"after the hex lines\"\r\n"
                     "\"Number\"=dword:00000010\r\n"
                     "\"Deleted\"=\"x\"\r\n"
                     "\"Deleted\"=-\r\n"
                     "\"Retyped\"=\"text first\"\r\n"
                     "\"Retyped\"=dword:00000001\r\n"
                     "\"Unterminated\"=\"abc\r\n"
                     "\"Trailing\"=\"abc\" junk\r\n"
                     "@=\"default\"\r\n"
                     "\r\n"
                     "[HKEY_LOCAL_MACHINE\\Software\\Tarnell, Inc.\\Palvo\\DataStore\\Sub]\r\n"
                     "\"SubValue\"=\"sub key\"\r\n"
                     "[HKEY_LOCAL_MACHINE\\Software\\Tarnell, Inc.\\Palvo]\r\n"
                     "\"ParentValue\"=\"parent key\"\r\n"
                     "[HKEY_LOCAL_MACHINE\\Software\\Tarnell, Inc.\\Palvo\\DataStore]\r\n"
                     "\"Merged\"=\"second section\"\r\n"
                     "\"DBType\"=\"MSSQL\"\r\n"),
            0);
  struct Row {
    const char* name;
    const char* expected;
  };
  const Row rows[] = {
      {"DBType", "MSSQL"},  // the later section wins
      {"dbtype", "MSSQL"},
      {"DBTYPE", "MSSQL"},
      {"Escaped", "C:\\in \"quoted\"\\"},
      {"other\\escape", "a\\tb"},  // no escapes but \\ and \"
      {"Empty", ""},
      {"Spaced", "  kept  "},
      {"Semicolon", "a;b ; c"},
      {"Hex", "error 2"},
      {"After", "after the hex lines"},
      {"Number", "error 2"},
      {"Deleted", "error 2"},
      {"Retyped", "error 2"},
      {"Unterminated", "error 2"},
      {"Trailing", "error 2"},
      {"", "default"},
      {"Outside", "error 2"},
      {"SubValue", "error 2"},
      {"ParentValue", "error 2"},
      {"Merged", "second section"},
      {"Absent", "error 2"},
  };
  for (const Row& row : rows) EXPECT_EQ(Value(row.name), row.expected) << row.name;
}

TEST_F(RegistryKeyTest, DeletedKeyIsGoneUntilAddedAgain) {
  const std::string head =
      "Windows Registry Editor Version 5.00\r\n"
      "[HKEY_LOCAL_MACHINE\\Software\\Tarnell, Inc.\\Palvo\\DataStore]\r\n"
      "\"Old\"=\"1\"\r\n";
  // Only the parent is deleted here, yet the key below it must go too.
  EXPECT_EQ(OpenWith(head + "[-HKEY_LOCAL_MACHINE\\Software\\Tarnell, Inc.\\Palvo]\r\n"), ENOENT);
  // Opening the section again after the deletion starts an empty key, so Old stays gone and only
  // New is found.
  EXPECT_EQ(OpenWith(head + "[-HKEY_LOCAL_MACHINE\\Software\\Tarnell, Inc.\\Palvo\\DataStore]\r\n"
                            "[HKEY_LOCAL_MACHINE\\Software\\Tarnell, Inc.\\Palvo\\DataStore]\r\n"
                            "\"New\"=\"2\"\r\n"),
            0);
  EXPECT_EQ(Value("Old"), "error 2");
  EXPECT_EQ(Value("New"), "2");
  // A deleted sibling whose name starts alike leaves the key alone.
  EXPECT_EQ(OpenWith(head + "[-HKEY_LOCAL_MACHINE\\Software\\Tarnell, Inc.\\Palvo\\Data]\r\n"), 0);
  EXPECT_EQ(Value("Old"), "1");
}

TEST_F(RegistryKeyTest, ValueFitsBufferOnlyWithItsTerminatingZero) {
  const std::string v127(127, 'a'), v128(128, 'b'), v255(255, 'c'), v256(256, 'd');
  // Two bytes in UTF-8 each: 127 of them need 255 bytes.
  std::string umlauts;
  // 128 characters of two bytes are 256 bytes, 257 with the zero. Were characters counted instead
  // of bytes, the 256-byte buffer would wrongly seem large enough.
  for (int i = 0; i < 128; ++i) umlauts += "\xC3\xBC";
  ASSERT_EQ(OpenWith("Windows Registry Editor Version 5.00\r\n"
                     "[HKEY_LOCAL_MACHINE\\Software\\Tarnell, Inc.\\Palvo\\DataStore]\r\n"
                     "\"V127\"=\"" +
                     v127 + "\"\r\n\"V128\"=\"" + v128 +
                     "\"\r\n"
                     "\"V255\"=\"" +
                     v255 + "\"\r\n\"V256\"=\"" + v256 +
                     "\"\r\n"
                     "\"Umlauts\"=\"" +
                     umlauts + "\"\r\n"),
            0);
  struct Row {
    const char* name;
    std::size_t buffer_size;
    std::string expected;
  };
  // A value fits when its length plus one is at most the buffer size: 127 bytes fit in 128, while
  // 128 bytes in 128 give error 34 and no shortened text.
  const Row rows[] = {
      {"V127", 128, v127},          {"V128", 128, "error 34"}, {"V255", 256, v255},
      {"V256", 256, "error 34"},    {"V256", 257, v256},       {"V128", 256, v128},
      {"Umlauts", 256, "error 34"}, {"Umlauts", 257, umlauts},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Value(row.name, row.buffer_size), row.expected) << row.name << " " << row.buffer_size;
  }
}

TEST_F(RegistryKeyTest, FailedQueryLeavesOutputAlone) {
  ASSERT_EQ(OpenWith("REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\Tarnell, Inc.\\Palvo\\DataStore]\n"
                     "\"Long\"=\"0123456789\"\n"),
            0);
  std::string out = "unchanged";
  // Ten digits need eleven bytes with the zero, so this buffer is one byte short.
  EXPECT_EQ(key_.QueryString("Long", 10, out), ERANGE);
  EXPECT_EQ(key_.QueryString("Missing", 10, out), ENOENT);
  EXPECT_EQ(out, "unchanged");
}

// Files that cannot be opened as a key, and the code each gives.
TEST_F(RegistryKeyTest, ReportsWhyTheKeyCannotBeOpened) {
  const std::string key_section =
      "[HKEY_LOCAL_MACHINE\\Software\\Tarnell, Inc.\\Palvo\\DataStore]\r\n\"A\"=\"b\"\r\n";
  struct Row {
    const char* label;
    std::string bytes;
    int expected;
  };
  // EINVAL stands for a file that is not well-formed text under a known header, ENOENT for a
  // readable one without the key. Bad bytes after a complete key section still give EINVAL, so
  // finding the key early is not enough. The strings with zero bytes pass their length, 11 or 6,
  // because a plain literal would end at the first zero.
  const Row rows[] = {
      {"empty file", "", EINVAL},
      {"no header", key_section, EINVAL},
      {"other header", "Windows Registry Editor Version 4.00\r\n" + key_section, EINVAL},
      {"header not on the first line", "\r\nREGEDIT4\r\n" + key_section, EINVAL},
      {"invalid UTF-8", "REGEDIT4\r\n" + key_section + "\"C\"=\"\xFC\"\r\n", EINVAL},
      {"overlong UTF-8", "REGEDIT4\r\n" + key_section + "\"C\"=\"\xC0\xAF\"\r\n", EINVAL},
      {"zero byte", "REGEDIT4\r\n" + key_section + std::string("\"C\"=\"a\0b\"\r\n", 11), EINVAL},
      {"UTF-16LE of odd length", Utf16LeFile(u"REGEDIT4\r\n") + "x", EINVAL},
      {"UTF-16LE lone surrogate", Utf16LeFile(u"REGEDIT4\r\n\xD800\r\n"), EINVAL},
      {"UTF-16 big-endian", "\xFE\xFF" + std::string("\0R\0E\0G", 6), EINVAL},
      {"UTF-16LE without mark", Utf16LeFile(u"REGEDIT4\r\n").substr(2), EINVAL},
      {"no DataStore section",
       "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\Software\\Tarnell, Inc.\\Palvo]\r\n\"A\"=\"b\"\r\n",
       ENOENT},
      {"DataStore under another hive",
       "REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\Tarnell, Inc.\\Palvo\\DataStore]\r\n", ENOENT},
      {"unclosed section",
       "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\Software\\Tarnell, Inc.\\Palvo\\DataStore\r\n", ENOENT},
      {"header only", "REGEDIT4", ENOENT},
  };
  for (const Row& row : rows) EXPECT_EQ(OpenWith(row.bytes), row.expected) << row.label;
}

TEST_F(RegistryKeyTest, ReportsErrnoOfFileThatCannotBeRead) {
  EXPECT_EQ(key_.Open(dir_.File("missing.reg"), kKey), ENOENT);
  EXPECT_EQ(key_.Open(dir_.path(), kKey), EISDIR);
  EXPECT_EQ(key_.Open(dir_.File("missing/registry.reg"), kKey), ENOENT);
  // The file must exist here: ENOTDIR arises because a regular file stands where the path below
  // needs a directory.
  WriteFile(path_, "REGEDIT4\n");
  EXPECT_EQ(key_.Open(path_ + "/below-a-file.reg", kKey), ENOTDIR);
}

TEST_F(RegistryKeyTest, ReopeningForgetsTheValuesOfTheLastFile) {
  ASSERT_EQ(OpenWith("REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\Tarnell, Inc.\\Palvo\\DataStore]\n"
                     "\"A\"=\"1\"\n"),
            0);
  ASSERT_EQ(OpenWith("REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\Tarnell, Inc.\\Palvo\\DataStore]\n"
                     "\"B\"=\"2\"\n"),
            0);
  EXPECT_EQ(Value("A"), "error 2");
  EXPECT_EQ(Value("B"), "2");
  // A failed Open must drop the old values too, so B from the file before is no longer found.
  EXPECT_EQ(OpenWith("REGEDIT4\n"), ENOENT);
  EXPECT_EQ(Value("B"), "error 2");
}

}  // namespace
}  // namespace palvo
