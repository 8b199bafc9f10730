// The receiving plug-in with files in windows-1252, on each engine: names
// imported from the business system come back out in the export in the
// bytes they came in, and a stored character that the character set cannot
// write fails the export with nothing marked.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "receiving/export/export_processor.h"
#include "receiving/import/import_passes.h"
#include "receiving/import/import_processor.h"
#include "tests/export/receipt_rows.h"
#include "tests/support/capture_sink.h"
#include "tests/support/engine.h"
#include "tests/support/settings_file.h"
#include "tests/support/temp_dir.h"

namespace palvo::testing {
namespace {

using Strings = std::vector<std::string>;

std::string Left(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

class EncodedExportTest : public ::testing::Test {
 protected:
  EncodedExportTest(Engine engine, const std::string& encoding)
      : store_(engine), settings_(SettingsWith(encoding)) {}

  std::map<std::string, std::string> SettingsWith(const std::string& encoding) {
    std::map<std::string, std::string> values = store_.Settings();
    values["ForeAftDll"] = "recvlink.so";
    values["ForeAftImportFile"] = import_path_;
    values["ForeAftExportFile"] = export_path_;
    values["ForeAftFileEncoding"] = encoding;
    return values;
  }

  Status Import(const std::string& content) {
    WriteFile(import_path_, content);
    ImportProcessor processor;
    return RunImportPasses(processor);
  }
  Status Export() {
    ExportProcessor processor;
    return processor.Export();
  }

  TestStore store_;
  TempDir dir_;
  std::string import_path_ = dir_.File("import.txt");
  std::string export_path_ = dir_.File("receipts.txt");
  SettingsFile settings_;
  CaptureSink capture_;
};

class ExportEncodingTest : public ::testing::WithParamInterface<Engine>, public EncodedExportTest {
 protected:
  ExportEncodingTest() : EncodedExportTest(GetParam(), "windows-1252") {}
};

TEST_P(ExportEncodingTest, ImportedNamesComeBackInTheBytesTheyCameIn) {
  const std::string vendor = "Jos\xE9 M\xFCller";  // 11 bytes, 13 in UTF-8
  const std::string item = "CR\xC8ME";
  const std::string descr =
      "Cr\xE8me br\xFBl\xE9"
      "e";
  ASSERT_EQ(Import("VND|" + vendor + "|Caf\xE9 na Pra\xE7" + "a\n" + "PRD|" + item + "|" + descr +
                   "||EA|1||HW||1|1\n"),
            0);
  const std::string vendor_id = store_.QueryValue("SELECT UniqueID FROM vendor");
  const std::string item_id = store_.QueryValue("SELECT UniqueID FROM item");
  AddHeader(store_, 1);
  AddLine(store_, 1, 1);
  store_.Exec("UPDATE header002 SET VendorID = " + vendor_id);
  // The line takes the item's description as the hand-held shows it.
  store_.Exec("UPDATE line002 SET ItemID = " + item_id +
              ", Descr = (SELECT Descr FROM item WHERE UniqueID = " + item_id + ")");

  ASSERT_EQ(Export(), 0);

  EXPECT_EQ(capture_.boxes, Strings{});
  const Strings records = SplitRecords(ReadFile(export_path_));
  ASSERT_EQ(records.size(), 2u);
  // The user and location lists are empty: their texts are blanks.
  EXPECT_EQ(records[0],
            "HDR002001"
            "00000001" +
                Left("PO-1", 20) + Left(vendor, 12) + std::string(60, ' ') +
                "000000012.35"
                "-00000001.50"
                "00000002"
                "00000005"
                "000000001.01"
                "000000002.00"
                "20240305070809"
                "20240305174500");
  EXPECT_EQ(records[1],
            "LIN002001"
            "00000001"
            "00000001"
            "20240305071000"
            "000000001.50"
            "000000001.00"
            "000000000.25"
            "000000000.00"
            "001" +
                Left("0123456789012", 50) + Left("ACME-55", 30) + Left(item + "/EA", 20) + "04" +
                Left(descr, 255) + Left("checked", 255) + std::string(40, ' ') + Left("-5", 12) +
                Left("0", 12) + Left("123456", 12) + Left("r1", 30) + Left("", 30) +
                Left("ref three", 30) + Left("3", 8));
  EXPECT_EQ(HeaderStatus(store_, 1), "1");
}

TEST_P(ExportEncodingTest, ACharacterWithoutAFormFailsThePassAndMarksNothing) {
  AddReferenceRows(store_);
  AddHeader(store_, 1);
  AddLine(store_, 1, 1);
  AddHeader(store_, 2);
  AddLine(store_, 2, 1);
  store_.Exec("UPDATE line002 SET Descr = 'Ohm \xCE\xA9' WHERE HeaderID = 2");
  WriteFile(export_path_, "an earlier export\r\n");

  EXPECT_EQ(Export(), -15);

  EXPECT_EQ(capture_.boxes, Strings{"Could not write export record LIN of header 2, line 1: the "
                                    "character \"\xCE\xA9\" in Descr (byte 5) has no form in "
                                    "windows-1252"});
  for (const std::string& note : capture_.notes) {
    EXPECT_EQ(note.find("cannot write the export file"), std::string::npos) << note;
  }
  EXPECT_EQ(ReadFile(export_path_), "an earlier export\r\n");
  EXPECT_EQ(HeaderStatus(store_, 1), "0");
  EXPECT_EQ(HeaderStatus(store_, 2), "0");

  // Once the text is corrected, both receipts are written, whole.
  store_.Exec("UPDATE line002 SET Descr = 'Ohm' WHERE HeaderID = 2");
  capture_.boxes.clear();
  ASSERT_EQ(Export(), 0);
  EXPECT_EQ(capture_.boxes, Strings{});
  EXPECT_EQ(SplitRecords(ReadFile(export_path_)).size(), 1u + 4u);
  EXPECT_EQ(HeaderStatus(store_, 1), "1");
  EXPECT_EQ(HeaderStatus(store_, 2), "1");
}

TEST_P(ExportEncodingTest, ASettingThatNamesNoCharacterSetTouchesNoFile) {
  settings_.Write(SettingsWith("windows1252x"));
  AddReferenceRows(store_);
  AddHeader(store_, 1);

  EXPECT_EQ(Export(), -14);

  EXPECT_EQ(capture_.boxes,
            Strings{"ForeAftFileEncoding \"windows1252x\" names no character set known here (for "
                    "example UTF-8, windows-1252, ISO-8859-1 or CP850; iconv -l lists them all)"});
  EXPECT_FALSE(FileExists(export_path_));
  EXPECT_EQ(HeaderStatus(store_, 1), "0");
}

INSTANTIATE_TEST_SUITE_P(Engines, ExportEncodingTest, ::testing::ValuesIn(kAllEngines),
                         EngineParamName);

// A character that the set writes only as another character (CP932 writes
// "¥" as the byte of "\") or as nothing (the tag characters) has no form
// there: the export fails as for any character without one.
struct OneWayCase {
  const char* name;
  const char* encoding;
  std::string descr;      // UTF-8, as stored
  std::string character;  // the one refused
  std::size_t byte;       // where it stands in Descr, from 1
};
void PrintTo(const OneWayCase& c, std::ostream* os) { *os << c.name; }

class OneWayExportTest : public ::testing::WithParamInterface<std::tuple<Engine, OneWayCase>>,
                         public EncodedExportTest {
 protected:
  OneWayExportTest()
      : EncodedExportTest(std::get<0>(GetParam()), std::get<1>(GetParam()).encoding) {}
};

TEST_P(OneWayExportTest, CharacterWrittenOnlyAsAnotherFailsThePassAndMarksNothing) {
  const OneWayCase& c = std::get<1>(GetParam());
  AddReferenceRows(store_);
  AddHeader(store_, 1);
  AddLine(store_, 1, 1);
  store_.Db().ExecuteSql("UPDATE line002 SET Descr = ? WHERE HeaderID = 1", {c.descr});
  WriteFile(export_path_, "an earlier export\r\n");

  EXPECT_EQ(Export(), -15);

  EXPECT_EQ(capture_.boxes,
            Strings{"Could not write export record LIN of header 1, line 1: the character \"" +
                    c.character + "\" in Descr (byte " + std::to_string(c.byte) +
                    ") has no form in " + c.encoding});
  EXPECT_EQ(ReadFile(export_path_), "an earlier export\r\n");
  EXPECT_EQ(HeaderStatus(store_, 1), "0");
}

const char kTagSmallG[] = "\xF3\xA0\x81\xA7";  // U+E0067

const OneWayCase kOneWayCases[] = {
    {"Cp932Yen", "CP932",
     "Price \xC2\xA5"
     "100",
     "\xC2\xA5", 7},
    {"Cp932Overline", "CP932", "a\xE2\x80\xBE", "\xE2\x80\xBE", 2},
    {"Cp932WaveDash", "CP932", "\xE6\x9D\xB1\xE3\x80\x9C", "\xE3\x80\x9C", 4},
    {"Cp932TagCharacter", "CP932", std::string("flag") + kTagSmallG, kTagSmallG, 5},
    {"Windows1252TagCharacter", "windows-1252", std::string("flag") + kTagSmallG, kTagSmallG, 5},
    {"Iso885915TagCharacter", "ISO-8859-15", std::string("flag") + kTagSmallG, kTagSmallG, 5},
    {"Cp850TagCharacter", "CP850", std::string("flag") + kTagSmallG, kTagSmallG, 5},
};

INSTANTIATE_TEST_SUITE_P(Cases, OneWayExportTest,
                         ::testing::Combine(::testing::ValuesIn(kAllEngines),
                                            ::testing::ValuesIn(kOneWayCases)),
                         [](const auto& param_info) {
                           return std::string(EngineName(std::get<0>(param_info.param))) + "_" +
                                  std::get<1>(param_info.param).name;
                         });

}  // namespace
}  // namespace palvo::testing
