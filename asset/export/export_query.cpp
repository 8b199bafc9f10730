#include "asset/export/export_query.h"

namespace palvo::asset {
namespace {

// clang-format off
// Scans of assets on the master list, with the scan's own values.
constexpr char kScannedAssets[] =
    "SELECT [master001].[ID], [detail001].[DeptID], (select elementtext from config where configid = 258 "
    "and elementid =detail001.DeptID) AS DeptDescr, [detail001].[Descr], [detail001].[LocationID], (select "
    "elementtext from config where configid = 257 and elementid =detail001.LocationID) AS LocationDescr, "
    "[detail001].[ModelNo], [detail001].[SerialNo], [detail001].[CustodianID], (select elementtext from "
    "config where configid = 259 and elementid =detail001.CustodianID) AS CustodianDescr, 'Y' AS ScannedYN, "
    "[detail001].[EntryDateTime] AS ScanDateTime FROM master001, detail001 WHERE [master001].[ID]=[detail001].[AssetID] ";
// Assets without any scan, with their own values and last scan date.
constexpr char kUnscannedAssets[] =
    "SELECT [master001].[ID], [master001].[DeptID], (select elementtext from config where configid = 258 and elementid "
    "=master001.DeptID) AS DeptDescr, [master001].[Descr], [master001].[LocationID], (select elementtext from config "
    "where configid = 257 and elementid =master001.LocationID) AS LocationDescr, [master001].[ModelNo], [master001].[SerialNo], "
    "[master001].[CustodianID], (select elementtext from config where configid = 259 and elementid = master001.CustodianID) AS "
    "CustodianDescr, 'N' AS ScannedYN, [master001].[LastScanDateTime] AS ScanDateTime FROM master001 WHERE ID not in (select AssetID from detail001)";
// Scans of assets missing from the master list.
constexpr char kUnknownAssets[] =
    "SELECT [detail001].[AssetID] AS ID, [detail001].[DeptID], (select elementtext from config where configid = 258 and elementid = "
    "detail001.DeptID) AS DeptDescr, [detail001].[Descr], [detail001].[LocationID], (select elementtext from config where configid = "
    "257 and elementid = detail001.LocationID) AS LocationDescr, [detail001].[ModelNo], [detail001].[SerialNo], [detail001].[CustodianID],"
    "(select elementtext from config where configid = 259 and elementid = detail001.CustodianID) AS CustodianDescr, 'Y' AS ScannedYN, [detail001].[EntryDateTime] "
    "AS ScanDateTime FROM detail001 WHERE AssetID not in  (select ID from master001)";

// clang-format on

}  // namespace

std::string AssetExportQuery() {
  return std::string(kScannedAssets) + " union " + kUnscannedAssets + " union " + kUnknownAssets;
}

}  // namespace palvo::asset
