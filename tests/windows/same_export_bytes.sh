#!/usr/bin/env bash
# Runs conduit sync of the Linux build and of the Windows build (under Wine)
# on two copies of the same stores and import files, and compares the export
# files and the stores afterwards byte for byte.
#   same_export_bytes.sh LINUX_BUILD WINDOWS_BUILD SOURCE
set -euo pipefail
linux_build=$1
windows_build=$2
source_dir=$3
work="$windows_build/compare"
rm -rf "$work"
mkdir -p "$work"

receiving_store() {  # FILE
  sqlite3 "$1" <"$source_dir/schema/receiving.sqlite.sql"
  sqlite3 "$1" <<'SQL'
INSERT INTO config (ConfigID, ElementID, ElementType, ElementText, DeletedRecord)
  VALUES (259, 1, 1, 'HW', 0), (257, 7, 1, 'Dock 7', 0), (257, 12, 1, 'Aisle 12', 0),
         (257, 3, 1, 'Jos' || char(233) || ' Jones', 0);
INSERT INTO vendor (ID, Status, Descr, DeletedRecord) VALUES ('V001', 0, 'Old name', 0);
INSERT INTO header002 (ModuleCode, Version, Status, Type, PO, VendorID, UserID, LocationID1,
  LocationID2, WeightEntered, WeightSum, LineCount, EntryCount, QtyEntered, QtyActual,
  FirstEntryDateTime, LastEntryDateTime, Descr)
  VALUES (2, 1, 0, 0, 'PO-4711', 1, 3, 7, 12, 12500, 12500, 2, 3, 3000, 3000,
          '2026-12-18 08:15:00', '2026-12-18 08:40:12', 'Caf' || char(233) || ' delivery');
INSERT INTO line002 (ModuleCode, Version, HeaderID, Line, EntryDateTime, QtyEntered, QtyActual,
  WeightEntered, WeightActual, EntryMode, Scan, VendorItem, ItemID, Status, Descr, NoteDescr,
  LocationID1, LocationID2, RefN1, RefN2, RefN3, Ref1, Ref2, Ref3, EntryCount)
  VALUES (2, 1, 1, 1, '2026-12-18 08:15:00', 2000, 2000, 12500, 12500, 1, '0012345678905',
          '0012345678905', 1, 0, 'Widget', '', 7, 12, 0, 0, 0, '', '', '', 2),
         (2, 1, 1, 2, '2026-12-18 08:40:12', 1000, 1005, 0, 0, 1, 'B200', '', 2, 0,
          'Bolt, zinc', 'short one box', 7, 12, 0, 0, 0, '', '', '', 1);
INSERT INTO detail002 (ModuleCode, Version, HeaderID, Line, Detail, EntryDateTime, Weight, Qty,
  Scan, Descr, NoteDescr, LocationID1, LocationID2, RefN1, RefN2, RefN3, Ref1, Ref2, Ref3)
  VALUES (2, 1, 1, 1, 1, '2026-12-18 08:15:00', 6250, 1000, 'LOT-1', 'Widget', '', 7, 12,
          0, 0, 0, '', '', '');
SQL
}

asset_line() {  # number dept deptdescr descr location locdescr model serial
  printf '%-12s%05d%-30s%-60s%04d%-30s%-30s%-25s\r\n' "$@"
}

settings() {  # FILE DBTYPE-LINES...
  local file=$1
  shift
  { printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    printf '[HKEY_LOCAL_MACHINE\\Software\\Tarnell, Inc.\\Palvo\\DataStore]\r\n'
    printf '%s\r\n' "$@"; } >"$file"
  chmod 600 "$file"
}

for side in linux windows; do
  dir="$work/$side"
  mkdir -p "$dir"
  receiving_store "$dir/receiving.db"
  # In windows-1252, as the settings say: iconv reads it on Linux, the code
  # page on Windows.
  printf 'VND|V001|North Supply\r\nVND|V002|O'"'"'Brien & Sons\r\nVND|V003|Caf\xe9 M\xfcller \x80\r\nPRD|A100|Widget||EA|1|Widget alt|HW|Handle with care|12.50|1\r\nCUS|C010|Corner Hardware\r\n' \
    >"$dir/receiving-import.txt"
  printf 'EARLIER RECORD\r\n' >"$dir/receiving-export.txt"
  settings "$dir/receiving.reg" '"DBType"="MySQL"' '"MySQL_Driver"="SQLite3"' \
    '"MySQL_Server"="localhost"' "\"MySQL_DB\"=\"$dir/receiving.db\"" '"MySQL_UID"="u"' \
    '"MySQL_PWD"="p"' '"ForeAftDll"="recvlink"' '"ForeAftFileEncoding"="windows-1252"' \
    "\"ForeAftImportFile\"=\"$dir/receiving-import.txt\"" \
    "\"ForeAftExportFile\"=\"$dir/receiving-export.txt\""

  sqlite3 "$dir/asset.db" <"$source_dir/schema/asset.sqlite.sql"
  {
    asset_line A-0001 7 "Finance" "Laptop 14in" 12 "Head office, floor 2" "LX-14" "SN100234"
    asset_line A-0002 7 "Finance" "Docking station" 12 "Head office, floor 2" "DS-2" "SN100299"
    asset_line A-0003 9 "Warehouse" "Pallet scale" 30 "Warehouse north" "PS-500" "SN7781"
  } >"$dir/asset-import.txt"
  settings "$dir/asset.reg" '"DBType"="Access"' "\"Path\"=\"$dir/asset.db\"" \
    '"ForeAftDll"="assetlink"' "\"ForeAftImportFile\"=\"$dir/asset-import.txt\"" \
    "\"ForeAftExportFile\"=\"$dir/asset-export.txt\""
done

conduit() {  # SIDE COMMAND PLUG-IN SETTINGS
  local side=$1 command=$2 plugin=$3 reg=$4
  if [ "$side" = linux ]; then
    PALVO_REGISTRY="$reg" "$linux_build/conduit" "$command" --quiet --plugin "$linux_build/$plugin.so"
  else
    PALVO_REGISTRY="$reg" wine "$windows_build/conduit.exe" "$command" --quiet \
      --plugin "$windows_build/$plugin.dll"
  fi
}

for side in linux windows; do
  dir="$work/$side"
  conduit $side fore recvlink "$dir/receiving.reg"
  conduit $side fore assetlink "$dir/asset.reg"
  # Scans as a hand-held synchronisation leaves them, between Fore and Aft.
  sqlite3 "$dir/asset.db" "insert into detail001 (AssetID, DeptID, LocationID, Descr, EntryDateTime)
    values ('A-0002', 7, 12, 'Docking station', '2026-12-18 09:30:00')"
  conduit $side aft recvlink "$dir/receiving.reg"
  conduit $side aft assetlink "$dir/asset.reg"
done

status=0
if ! grep -q $'Jos\xe9 Jones' "$work/linux/receiving-export.txt"; then
  echo "the receiving export is not in windows-1252" >&2
  status=1
fi
for file in receiving-export.txt asset-export.txt; do
  if ! cmp "$work/linux/$file" "$work/windows/$file"; then
    status=1
  elif [ "$(wc -c <"$work/linux/$file")" -lt 100 ]; then
    echo "$file holds almost nothing: $(wc -c <"$work/linux/$file") bytes" >&2
    status=1
  fi
done
if [ "$(sqlite3 "$work/windows/receiving.db" "select Descr from vendor where ID = 'V003'")" != "Café Müller €" ]; then
  echo "the Windows build did not read the windows-1252 import file" >&2
  status=1
fi
for store in receiving asset; do
  if ! diff <(sqlite3 "$work/linux/$store.db" .dump) <(sqlite3 "$work/windows/$store.db" .dump); then
    echo "the $store stores differ after the runs" >&2
    status=1
  fi
done
for side in linux windows; do
  if [ -e "$work/$side/receiving-import.txt" ]; then
    echo "$side: the receiving import file was not removed" >&2
    status=1
  fi
done
[ $status -eq 0 ] && echo "export files and stores are the same from both builds"
exit $status
