// The asset plug-in with files in windows-1252: the import stores their
// text as UTF-8, the export writes it back in the same bytes, and what the
// character set cannot carry is refused, never written or stored broken.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "asset/export/asset_export.h"
#include "asset/import/asset_import.h"
#include "tests/asset/asset_fixture.h"

namespace palvo::asset {
namespace {

using palvo::testing::ImportFields;
using palvo::testing::ImportText;
using Rows = std::vector<std::string>;

class AssetEncodingTest : public palvo::testing::AssetFixture {
 public:
  void UseEncoding(const std::string& name) {
    settings.Write({{"DBType", "Access"},
                    {"Path", store.path()},
                    {"ForeAftDll", "assetlink.so"},
                    {"ForeAftImportFile", import_path},
                    {"ForeAftExportFile", export_path},
                    {"ForeAftFileEncoding", name}});
  }
  Status Fore(const std::string& content) {
    palvo::testing::WriteFile(import_path, content);
    AssetImportProcessor processor;
    return RunAssetImport(processor);
  }
  Status Aft() {
    AssetExportProcessor processor;
    return processor.Export();
  }
};

std::string Pad(const std::string& text, std::size_t width) {
  return text + std::string(width - text.size(), ' ');
}

// Every text is in windows-1252; the description fills its 60 bytes, which
// are 66 in UTF-8.
const std::string kDescr =
    "Chaise \xE0 bras, h\xEAtre massif, r\xE9glable " + std::string(18, '.') + "\xE9t\xE9\xE9";
const ImportFields kAsset("\xC9-1001", "7", "Comptabilit\xE9", kDescr, "12", "B\xFCro Z\xFCrich",
                          "Mod\xE8le \x80", "N\xBA 5");

TEST_F(AssetEncodingTest, ATextComesBackInTheBytesItCameIn) {
  ASSERT_EQ(kDescr.size(), 60u);
  UseEncoding("windows-1252");

  ASSERT_EQ(Fore(ImportText(kAsset) + "\r\n"), 0);

  EXPECT_EQ(sink.boxes, Rows{});
  EXPECT_EQ(store.Rows("select ID, Descr, ModelNo, SerialNo from master001"),
            Rows{"\xC3\x89-1001|Chaise \xC3\xA0 bras, h\xC3\xAAtre massif, r\xC3\xA9glable " +
                 std::string(18, '.') +
                 "\xC3\xA9t\xC3\xA9\xC3\xA9|Mod\xC3\xA8le \xE2\x82\xAC|N\xC2\xBA 5"});
  EXPECT_EQ(store.Rows("select ConfigID, ElementText from config order by ConfigID"),
            (Rows{"257|B\xC3\xBCro Z\xC3\xBCrich", "258|Comptabilit\xC3\xA9"}));
  store.Exec(
      "insert into config (ConfigID, ElementID, ElementText) values (259, 0, 'J\xC3\xBCrgen')");

  ASSERT_EQ(Aft(), 0);

  EXPECT_EQ(sink.boxes, Rows{});
  EXPECT_EQ(palvo::testing::ReadFile(export_path),
            Pad("\xC9-1001", 12) + "00007" + Pad("Comptabilit\xE9", 30) + kDescr + "0012" +
                Pad("B\xFCro Z\xFCrich", 30) + Pad("Mod\xE8le \x80", 30) + Pad("N\xBA 5", 25) +
                Pad("J\xFCrgen", 30) + std::string(10, ' ') + "N" + std::string(8, ' ') + "\r\n");
}

TEST_F(AssetEncodingTest, AnUnreadByteIsNotedAndItsLineLeftOut) {
  UseEncoding("windows-1252");
  ImportFields bad("A-2", "7", "Finance", "Chair \x81", "12", "Office");
  ImportFields good("A-3", "7", "Finance", "Table", "12", "Office");

  ASSERT_EQ(
      Fore(ImportText(kAsset) + "\r\n" + ImportText(bad) + "\r\n" + ImportText(good) + "\r\n"), 0);

  EXPECT_EQ(sink.boxes, Rows{});
  Rows byte_notes;
  for (const std::string& note : sink.notes) {
    if (note.find("cannot be read") != std::string::npos) byte_notes.push_back(note);
  }
  EXPECT_EQ(byte_notes, Rows{"asset import file " + import_path +
                             ", line 2, column 54: byte 0x81 cannot be read as windows-1252; the "
                             "line is not imported"});
  EXPECT_EQ(store.Rows("select ID from master001 order by ID"), (Rows{"A-3", "\xC3\x89-1001"}));
}

TEST_F(AssetEncodingTest, AStoredCharacterWithoutAFormFailsTheExport) {
  UseEncoding("windows-1252");
  store.Exec(
      "insert into master001 (ModuleCode, Version, ID, DeptID, LocationID, CustodianID, Descr) "
      "values (1, 0, '000123', 7, 12, 3, 'Ohm \xCE\xA9')");

  EXPECT_EQ(Aft(), -15);

  EXPECT_EQ(sink.boxes, Rows{"Could not write asset export record of asset 000123: the character "
                             "\"\xCE\xA9\" in Descr (byte 5) has no form in windows-1252"});
}

// A character that the set writes only as another character or as nothing
// has no form there either.
struct OneWayCase {
  const char* name;
  const char* encoding;
  std::string descr;      // UTF-8, as stored
  std::string character;  // the one refused
  std::size_t byte;       // where it stands in Descr, from 1
};
void PrintTo(const OneWayCase& c, std::ostream* os) { *os << c.name; }

class OneWayAssetExport : public AssetEncodingTest,
                          public ::testing::WithParamInterface<OneWayCase> {};

TEST_P(OneWayAssetExport, FailsTheExportAtItsRecord) {
  const OneWayCase& c = GetParam();
  UseEncoding(c.encoding);
  store.Exec(
      "insert into master001 (ModuleCode, Version, ID, DeptID, LocationID, CustodianID, Descr) "
      "values (1, 0, '000123', 7, 12, 3, '" +
      c.descr + "')");

  EXPECT_EQ(Aft(), -15);

  EXPECT_EQ(sink.boxes, Rows{"Could not write asset export record of asset 000123: the character "
                             "\"" +
                             c.character + "\" in Descr (byte " + std::to_string(c.byte) +
                             ") has no form in " + c.encoding});
}

INSTANTIATE_TEST_SUITE_P(Cases, OneWayAssetExport,
                         ::testing::Values(
                             // Written as 5C, which reads back as "\".
                             OneWayCase{"Cp932Yen", "CP932",
                                        "Price \xC2\xA5"
                                        "100",
                                        "\xC2\xA5", 7},
                             OneWayCase{"Cp932MinusSign", "CP932",
                                        "\xE2\x88\x92"
                                        "5",
                                        "\xE2\x88\x92", 1},
                             // Written as nothing.
                             OneWayCase{"Windows1252TagCharacter", "windows-1252",
                                        "flag\xF3\xA0\x81\xA7", "\xF3\xA0\x81\xA7", 5}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Bytes that read as a character which CP932 writes back as other bytes
// would be stored as a text the export never gives back the same.
TEST_F(AssetEncodingTest, BytesThatWouldBeWrittenBackOtherwiseLeaveTheLineOut) {
  UseEncoding("CP932");
  ImportFields one_way("A-2", "7", "Finance", "Chair \x87\x90", "12", "Office");
  ImportFields good("A-3", "7", "Finance", "Table \x81\xE0", "12", "Office");

  ASSERT_EQ(Fore(ImportText(one_way) + "\r\n" + ImportText(good) + "\r\n"), 0);

  EXPECT_EQ(sink.boxes, Rows{});
  Rows byte_notes;
  for (const std::string& note : sink.notes) {
    if (note.find("writes back") != std::string::npos) byte_notes.push_back(note);
  }
  EXPECT_EQ(byte_notes, Rows{"asset import file " + import_path +
                             ", line 1, column 54: bytes 0x87 0x90 read as a character that "
                             "CP932 writes back otherwise; the line is not imported"});
  EXPECT_EQ(store.Rows("select ID, Descr from master001"), Rows{"A-3|Table \xE2\x89\x92"});
}

TEST_F(AssetEncodingTest, ASettingThatNamesNoCharacterSetTouchesNoFile) {
  UseEncoding("windows1252x");
  palvo::testing::WriteFile(export_path, "the last export\r\n");
  const std::string box =
      "ForeAftFileEncoding \"windows1252x\" names no character set known here (for example "
      "UTF-8, windows-1252, ISO-8859-1 or CP850; iconv -l lists them all)";

  EXPECT_EQ(Fore(ImportText(kAsset) + "\r\n"), -12);
  EXPECT_EQ(Aft(), -14);

  EXPECT_EQ(sink.boxes, (Rows{box, "Caught Error from import->Process(eTabLocation)", box}));
  EXPECT_EQ(store.Count("config"), 0);
  EXPECT_EQ(palvo::testing::ReadFile(export_path), "the last export\r\n");
}

}  // namespace
}  // namespace palvo::asset
