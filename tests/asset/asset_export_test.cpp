// The asset Aft on real stores: the export records byte by byte, what the
// union query yields, and every way the export fails.
#include "asset/export/asset_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "asset/export/export_query.h"
#include "tests/asset/asset_fixture.h"

namespace palvo::asset {
namespace {

using Rows = std::vector<std::string>;

// The export query as the business system's side knows it.
const std::string kExportQuery =
    "SELECT [master001].[ID], [detail001].[DeptID], (select elementtext from config where "
    "configid = 258 and elementid =detail001.DeptID) AS DeptDescr, [detail001].[Descr], "
    "[detail001].[LocationID], (select elementtext from config where configid = 257 and "
    "elementid =detail001.LocationID) AS LocationDescr, [detail001].[ModelNo], "
    "[detail001].[SerialNo], [detail001].[CustodianID], (select elementtext from config "
    "where configid = 259 and elementid =detail001.CustodianID) AS CustodianDescr, 'Y' AS "
    "ScannedYN, [detail001].[EntryDateTime] AS ScanDateTime FROM master001, detail001 "
    "WHERE [master001].[ID]=[detail001].[AssetID]  union SELECT [master001].[ID], "
    "[master001].[DeptID], (select elementtext from config where configid = 258 and "
    "elementid =master001.DeptID) AS DeptDescr, [master001].[Descr], "
    "[master001].[LocationID], (select elementtext from config where configid = 257 and "
    "elementid =master001.LocationID) AS LocationDescr, [master001].[ModelNo], "
    "[master001].[SerialNo], [master001].[CustodianID], (select elementtext from config "
    "where configid = 259 and elementid = master001.CustodianID) AS CustodianDescr, 'N' AS "
    "ScannedYN, [master001].[LastScanDateTime] AS ScanDateTime FROM master001 WHERE ID not "
    "in (select AssetID from detail001) union SELECT [detail001].[AssetID] AS ID, "
    "[detail001].[DeptID], (select elementtext from config where configid = 258 and "
    "elementid = detail001.DeptID) AS DeptDescr, [detail001].[Descr], "
    "[detail001].[LocationID], (select elementtext from config where configid = 257 and "
    "elementid = detail001.LocationID) AS LocationDescr, [detail001].[ModelNo], "
    "[detail001].[SerialNo], [detail001].[CustodianID],(select elementtext from config "
    "where configid = 259 and elementid = detail001.CustodianID) AS CustodianDescr, 'Y' AS "
    "ScannedYN, [detail001].[EntryDateTime] AS ScanDateTime FROM detail001 WHERE AssetID "
    "not in  (select ID from master001)";

// One export record as it stands on disk; numbers are given formatted.
struct Record {
  std::string id, dept, dept_descr, descr, location, location_descr, model, serial, custodian;
  std::string flag, date;
};

std::string Pad(const std::string& text, std::size_t width) {
  return text + std::string(width - text.size(), ' ');
}

std::string Disk(const Record& r) {
  return Pad(r.id, 12) + r.dept + Pad(r.dept_descr, 30) + Pad(r.descr, 60) + r.location +
         Pad(r.location_descr, 30) + Pad(r.model, 30) + Pad(r.serial, 25) + Pad(r.custodian, 30) +
         std::string(10, ' ') + r.flag + r.date + "\r\n";
}

// Config rows for department 7, location 12 and custodian 3.
const std::string kDescriptions =
    "insert into config (ConfigID, ElementID, ElementText) values "
    "(258, 7, 'Finance'), (257, 12, 'Office'), (259, 3, 'J. Smith');";

std::string Master(const std::string& id, const std::string& descr,
                   const std::string& last_scan = "NULL", const std::string& location = "12") {
  return "insert into master001 (ModuleCode, Version, ID, DeptID, LocationID, CustodianID, "
         "Descr, ModelNo, SerialNo, LastScanDateTime) values (1, 0, '" +
         id + "', 7, " + location + ", 3, '" + descr + "', 'LX-14', 'SN1', " + last_scan + ");";
}

std::string Scan(const std::string& id, int dept, int location, int custodian,
                 const std::string& descr, const std::string& when) {
  return "insert into detail001 (AssetID, DeptID, LocationID, CustodianID, Descr, ModelNo, "
         "SerialNo, EntryDateTime) values ('" +
         id + "', " + std::to_string(dept) + ", " + std::to_string(location) + ", " +
         std::to_string(custodian) + ", '" + descr + "', 'M-2', 'S-2', '" + when + "');";
}

class AssetExportTest : public palvo::testing::AssetFixture {
 public:
  Status Aft() {
    AssetExportProcessor processor;
    return processor.Export();
  }
  // The records of the export file in a fixed order, each checked to be
  // 245 characters and a carriage return and line feed.
  Rows Records() const {
    std::string content = palvo::testing::ReadFile(export_path);
    Rows records;
    EXPECT_EQ(content.size() % 247, 0u) << content;
    for (std::size_t at = 0; at + 247 <= content.size(); at += 247) {
      records.push_back(content.substr(at, 247));
      EXPECT_EQ(records.back().substr(245), "\r\n");
    }
    std::sort(records.begin(), records.end());
    return records;
  }
};

struct ExportCase {
  const char* name;
  std::string setup;
  std::vector<Record> records;
};

void PrintTo(const ExportCase& c, std::ostream* os) { *os << c.name; }

class ExportRecordsTest : public AssetExportTest,
                          public ::testing::WithParamInterface<ExportCase> {};

TEST_P(ExportRecordsTest, WritesOneRecordPerRow) {
  store.Exec(kDescriptions + GetParam().setup);
  EXPECT_EQ(Aft(), 0);
  Rows expected;
  for (const Record& record : GetParam().records) expected.push_back(Disk(record));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Records(), expected);
  EXPECT_EQ(sink.boxes, Rows{});
}

INSTANTIATE_TEST_SUITE_P(
    Stores, ExportRecordsTest,
    ::testing::Values(
        ExportCase{"EmptyStoreGivesEmptyFile", "", {}},
        ExportCase{"AssetWithoutScan",
                   Master("A1", "Laptop", "'2024-02-03 10:11:12'"),
                   {{"A1", "00007", "Finance", "Laptop", "0012", "Office", "LX-14", "SN1",
                     "J. Smith", "N", "20240203"}}},
        ExportCase{"AssetWithoutScanOrDate",
                   Master("A1", "Laptop"),
                   {{"A1", "00007", "Finance", "Laptop", "0012", "Office", "LX-14", "SN1",
                     "J. Smith", "N", "        "}}},
        ExportCase{"ScanCarriesItsOwnValues",
                   Master("A1", "Laptop", "'2024-02-03 10:11:12'") +
                       Scan("A1", 7, 12, 3, "Laptop (scanned)", "2024-06-30 08:00:00"),
                   {{"A1", "00007", "Finance", "Laptop (scanned)", "0012", "Office", "M-2", "S-2",
                     "J. Smith", "Y", "20240630"}}},
        ExportCase{"ScannedTwiceGivesTwoRecords",
                   Master("A1", "Laptop") + Scan("A1", 7, 12, 3, "Laptop", "2024-06-30 08:00:00") +
                       Scan("A1", 7, 12, 3, "Laptop", "2024-07-01 09:00:00"),
                   {{"A1", "00007", "Finance", "Laptop", "0012", "Office", "M-2", "S-2", "J. Smith",
                     "Y", "20240630"},
                    {"A1", "00007", "Finance", "Laptop", "0012", "Office", "M-2", "S-2", "J. Smith",
                     "Y", "20240701"}}},
        ExportCase{"IdenticalScansGiveOneRecord",
                   Master("A1", "Laptop") + Scan("A1", 7, 12, 3, "Laptop", "2024-06-30 08:00:00") +
                       Scan("A1", 7, 12, 3, "Laptop", "2024-06-30 08:00:00"),
                   {{"A1", "00007", "Finance", "Laptop", "0012", "Office", "M-2", "S-2", "J. Smith",
                     "Y", "20240630"}}},
        ExportCase{"ScanOfUnknownAsset",
                   Scan("Z9", 7, 12, 3, "Found in hall", "2024-06-30 08:00:00"),
                   {{"Z9", "00007", "Finance", "Found in hall", "0012", "Office", "M-2", "S-2",
                     "J. Smith", "Y", "20240630"}}},
        ExportCase{"NumbersWithoutConfigRowHaveBlankDescriptions",
                   Scan("Z9", 8, 99, 5, "Chair", "2024-06-30 08:00:00"),
                   {{"Z9", "00008", "", "Chair", "0099", "", "M-2", "S-2", "", "Y", "20240630"}}},
        // Every text form of the engine's own date and time functions.
        ExportCase{"ScanDateWithFractionalSeconds",
                   Scan("Z9", 7, 12, 3, "Lamp", "2024-03-01 10:00:00.500"),
                   {{"Z9", "00007", "Finance", "Lamp", "0012", "Office", "M-2", "S-2", "J. Smith",
                     "Y", "20240301"}}},
        ExportCase{"ScanDateWithTAndZoneZ",
                   Scan("Z9", 7, 12, 3, "Lamp", "2024-03-01T23:30:00.125Z"),
                   {{"Z9", "00007", "Finance", "Lamp", "0012", "Office", "M-2", "S-2", "J. Smith",
                     "Y", "20240301"}}},
        ExportCase{"ScanDateWithZoneOffset",
                   Scan("Z9", 7, 12, 3, "Lamp", "2024-03-01 00:30:00+02:00"),
                   {{"Z9", "00007", "Finance", "Lamp", "0012", "Office", "M-2", "S-2", "J. Smith",
                     "Y", "20240301"}}},
        ExportCase{"ScanDateWithoutSeconds",
                   Scan("Z9", 7, 12, 3, "Lamp", "2024-03-01 10:00"),
                   {{"Z9", "00007", "Finance", "Lamp", "0012", "Office", "M-2", "S-2", "J. Smith",
                     "Y", "20240301"}}},
        ExportCase{"ScanDateOnly",
                   Scan("Z9", 7, 12, 3, "Lamp", "2024-03-01"),
                   {{"Z9", "00007", "Finance", "Lamp", "0012", "Office", "M-2", "S-2", "J. Smith",
                     "Y", "20240301"}}},
        ExportCase{"AllThreeKindsTogether",
                   Master("A1", "Laptop") + Master("B2", "Desk", "'2023-12-31 23:59:59'") +
                       Scan("A1", 7, 12, 3, "Laptop", "2024-06-30 08:00:00") +
                       Scan("Z9", 7, 12, 3, "Lamp", "2024-06-30 08:05:00"),
                   {{"A1", "00007", "Finance", "Laptop", "0012", "Office", "M-2", "S-2", "J. Smith",
                     "Y", "20240630"},
                    {"B2", "00007", "Finance", "Desk", "0012", "Office", "LX-14", "SN1", "J. Smith",
                     "N", "20231231"},
                    {"Z9", "00007", "Finance", "Lamp", "0012", "Office", "M-2", "S-2", "J. Smith",
                     "Y", "20240630"}}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// A value wider than its field pushes its excess into columns 226-235 and
// leaves every other field in its own columns.
struct OverflowCase {
  const char* name;
  std::string setup;
  std::string expected;  // the record on disk
};

void PrintTo(const OverflowCase& c, std::ostream* os) { *os << c.name; }

const std::string k70 =
    "Docking station with two monitors, keyboard, mouse and cable set 01234";  // 70 characters
const std::string kMiddle = Pad("Finance", 30);
const std::string kTail =
    Pad("Office", 30) + Pad("LX-14", 30) + Pad("SN1", 25) + Pad("J. Smith", 30);

class ExportOverflowTest : public AssetExportTest,
                           public ::testing::WithParamInterface<OverflowCase> {};

TEST_P(ExportOverflowTest, CarriesExcessIntoTheBlanks) {
  store.Exec(kDescriptions + GetParam().setup);
  EXPECT_EQ(Aft(), 0);
  EXPECT_EQ(Records(), Rows{GetParam().expected});
}

INSTANTIATE_TEST_SUITE_P(
    Values, ExportOverflowTest,
    ::testing::Values(
        OverflowCase{"DescriptionOf70", Master("A1", k70, "'2024-02-03 10:11:12'"),
                     Pad("A1", 12) + "00007" + kMiddle + k70.substr(0, 60) + "0012" + kTail +
                         k70.substr(60) + "N20240203\r\n"},
        OverflowCase{"FiveDigitLocationWithDescriptionOf70",
                     Master("A1", k70, "'2024-02-03 10:11:12'", "12345"),
                     Pad("A1", 12) + "00007" + kMiddle + k70.substr(0, 60) + "1234" + Pad("", 30) +
                         Pad("LX-14", 30) + Pad("SN1", 25) + Pad("J. Smith", 30) + "5" +
                         k70.substr(60, 9) + "N20240203\r\n"},
        OverflowCase{"LaterFieldOverflowComesFirst",
                     "update config set ElementText = 'Finance, Accounting and Controlling' "
                     "where ConfigID = 258;" +
                         Master("A1", k70.substr(0, 65), "'2024-02-03 10:11:12'"),
                     Pad("A1", 12) + "00007" + "Finance, Accounting and Contro" +
                         k70.substr(0, 60) + "0012" + kTail + k70.substr(60, 5) + "lling" +
                         "N20240203\r\n"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// A stored scan date that is still no date writes blanks where the date goes,
// with one note naming the asset and the column; the export goes on.
TEST_F(AssetExportTest, StoredValueThatIsNoDateWritesBlanksAndGoesOn) {
  store.Exec(kDescriptions + Master("A1", "Laptop", "'next Tuesday'") +
             Master("B2", "Desk", "'2023-12-31 23:59:59'") +
             Scan("Z9", 7, 12, 3, "Lamp", "2024-02-30 25:00:00"));
  EXPECT_EQ(Aft(), 0);
  EXPECT_EQ(Records(), (Rows{Disk({"A1", "00007", "Finance", "Laptop", "0012", "Office", "LX-14",
                                   "SN1", "J. Smith", "N", "        "}),
                             Disk({"B2", "00007", "Finance", "Desk", "0012", "Office", "LX-14",
                                   "SN1", "J. Smith", "N", "20231231"}),
                             Disk({"Z9", "00007", "Finance", "Lamp", "0012", "Office", "M-2", "S-2",
                                   "J. Smith", "Y", "        "})}));
  EXPECT_EQ(sink.boxes, Rows{});
  Rows notes = sink.notes;
  std::sort(notes.begin(), notes.end());
  EXPECT_EQ(notes, (Rows{"asset A1: ScanDateTime holds no date and time; its date is written blank",
                         "asset Z9: ScanDateTime holds no date and time; its date is written blank",
                         "asset export to " + export_path +
                             ": 3 records written, 1 scanned, 2 not scanned"}));
}

// A stored date of a day the calendar has not is no date either.
struct NoDayCase {
  const char* name;
  const char* stored;
};
void PrintTo(const NoDayCase& c, std::ostream* os) { *os << c.name; }

class StoredDayTheCalendarHasNot : public AssetExportTest,
                                   public ::testing::WithParamInterface<NoDayCase> {};

TEST_P(StoredDayTheCalendarHasNot, WritesBlanksWithItsNote) {
  store.Exec(kDescriptions + Scan("Z9", 7, 12, 3, "Lamp", GetParam().stored));
  EXPECT_EQ(Aft(), 0);
  EXPECT_EQ(Records(), (Rows{Disk({"Z9", "00007", "Finance", "Lamp", "0012", "Office", "M-2", "S-2",
                                   "J. Smith", "Y", "        "})}));
  EXPECT_EQ(sink.boxes, Rows{});
  EXPECT_EQ(sink.notes, (Rows{"asset Z9: ScanDateTime holds no date and time; its date is written "
                              "blank",
                              "asset export to " + export_path +
                                  ": 1 records written, 1 scanned, 0 not scanned"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredDayTheCalendarHasNot,
                         ::testing::Values(NoDayCase{"February31", "2024-02-31 10:00:00"},
                                           NoDayCase{"February29OfACommonYear", "2023-02-29"},
                                           NoDayCase{"Year0000", "0000-01-01 00:00:00"}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// What the export did, and why it could not, as notes beside the boxes.
struct ExportNoteCase {
  const char* name;
  std::function<void(AssetExportTest&)> setup;
  Status status;
  std::function<std::string(const AssetExportTest&)> note;
};

void PrintTo(const ExportNoteCase& c, std::ostream* os) { *os << c.name; }

class ExportNotes : public AssetExportTest, public ::testing::WithParamInterface<ExportNoteCase> {};

void PointExportAt(AssetExportTest& fixture, const std::string& path);

TEST_P(ExportNotes, SayWhatHappened) {
  store.Exec(kDescriptions + Master("A1", "Laptop") +
             Scan("A1", 7, 12, 3, "Laptop", "2024-06-30 08:00:00") + Master("B2", "Desk"));
  GetParam().setup(*this);
  EXPECT_EQ(Aft(), GetParam().status);
  EXPECT_EQ(sink.notes, Rows{GetParam().note(*this)});
}

INSTANTIATE_TEST_SUITE_P(
    Exports, ExportNotes,
    ::testing::Values(
        ExportNoteCase{"Summary", [](AssetExportTest&) {}, 0,
                       [](const AssetExportTest& fixture) {
                         return "asset export to " + fixture.export_path +
                                ": 2 records written, 1 scanned, 1 not scanned";
                       }},
        ExportNoteCase{"StoreCannotBeOpened",
                       [](AssetExportTest& fixture) { std::remove(fixture.store.path().c_str()); },
                       -2,
                       [](const AssetExportTest& fixture) {
                         return "the asset store " + fixture.store.path() +
                                " cannot be opened: unable to open database file";
                       }},
        ExportNoteCase{
            "NoSuchFolder",
            [](AssetExportTest& fixture) { PointExportAt(fixture, fixture.dir.File("no/x.txt")); },
            -14,
            [](const AssetExportTest& fixture) {
              return "the asset export file " + fixture.dir.File("no/x.txt") +
                     " cannot be opened: No such file or directory";
            }},
        ExportNoteCase{"FullDisk",
                       [](AssetExportTest& fixture) { PointExportAt(fixture, "/dev/full"); }, -15,
                       [](const AssetExportTest&) {
                         return std::string(
                             "the asset export file /dev/full cannot be written: "
                             "No space left on device");
                       }}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(AssetExportTest, EveryAftReplacesTheFile) {
  palvo::testing::WriteFile(export_path, "records of the last export\r\n");
  store.Exec(kDescriptions + Master("A1", "Laptop"));
  EXPECT_EQ(Aft(), 0);
  EXPECT_EQ(Records().size(), 1u);
  EXPECT_EQ(Aft(), 0);
  EXPECT_EQ(Records().size(), 1u);
}

struct AftFailure {
  const char* name;
  std::function<void(AssetExportTest&)> setup;
  Status status;
  Rows boxes;
  const char* file;  // the export file's content afterwards
};

void PrintTo(const AftFailure& c, std::ostream* os) { *os << c.name; }

class AftFailures : public AssetExportTest, public ::testing::WithParamInterface<AftFailure> {};

TEST_P(AftFailures, StatusAndBoxes) {
  palvo::testing::WriteFile(export_path, "previous");
  store.Exec(kDescriptions + Master("A1", "Laptop"));
  GetParam().setup(*this);
  EXPECT_EQ(Aft(), GetParam().status);
  EXPECT_EQ(sink.boxes, GetParam().boxes);
  EXPECT_EQ(palvo::testing::ReadFile(export_path), GetParam().file);
}

void PointExportAt(AssetExportTest& fixture, const std::string& path) {
  fixture.settings.Write({{"DBType", "Access"},
                          {"Path", fixture.store.path()},
                          {"ForeAftDll", "assetlink.so"},
                          {"ForeAftImportFile", fixture.import_path},
                          {"ForeAftExportFile", path}});
}

INSTANTIATE_TEST_SUITE_P(
    Exports, AftFailures,
    ::testing::Values(
        AftFailure{"MissingStoreLeavesFileAlone",
                   [](AssetExportTest& fixture) { std::remove(fixture.store.path().c_str()); },
                   -2,
                   {},
                   "previous"},
        AftFailure{"DBTypeOtherThanAccess",
                   [](AssetExportTest& fixture) {
                     fixture.settings.Write({{"DBType", "MSSQL"},
                                             {"MSSQL_DB", "assets"},
                                             {"MSSQL_Driver", "FreeTDS"},
                                             {"MSSQL_PWD", "pw"},
                                             {"MSSQL_Server", "sqlhost"},
                                             {"MSSQL_UID", "sa"},
                                             {"Path", fixture.store.path()},
                                             {"ForeAftDll", "assetlink.so"},
                                             {"ForeAftImportFile", fixture.import_path},
                                             {"ForeAftExportFile", fixture.export_path}});
                   },
                   -2,
                   {},
                   "previous"},
        AftFailure{"ExportFileCannotBeOpened",
                   [](AssetExportTest& fixture) {
                     PointExportAt(fixture, fixture.dir.File("no/such/dir/x.txt"));
                   },
                   -14,
                   {},
                   "previous"},
        AftFailure{"QueryFailsAfterFileIsEmptied",
                   [](AssetExportTest& fixture) { fixture.store.Exec("drop table detail001"); },
                   -3,
                   {"Palvo conduit: Failure: " + kExportQuery,
                    "Source: SQLite Error: no such table: detail001"},
                   ""},
        // Buffered records reach the full disk only when the file is closed.
        AftFailure{"FullDiskAtClose",
                   [](AssetExportTest& fixture) { PointExportAt(fixture, "/dev/full"); },
                   -15,
                   {},
                   "previous"},
        AftFailure{"FullDiskWhileWriting",
                   [](AssetExportTest& fixture) {
                     std::string assets;
                     for (int i = 0; i < 200; ++i) assets += Master("N" + std::to_string(i), "x");
                     fixture.store.Exec(assets);
                     PointExportAt(fixture, "/dev/full");
                   },
                   -15,
                   {},
                   "previous"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(AssetExportQuery, IsTheAgreedText) { EXPECT_EQ(AssetExportQuery(), kExportQuery); }

}  // namespace
}  // namespace palvo::asset
