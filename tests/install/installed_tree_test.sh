#!/usr/bin/env bash
# The installed conduit at work, as an operator meets it: the tree of
# `cmake --install --prefix DIR` and the Debian package unpacked with
# dpkg -x. In each, the installed conduit finds the plug-ins by their bare
# names in lib/palvo, and runs Fore and Aft of both plug-ins on SQLite stores
# made from the installed schemas, with settings made from the installed
# sample settings file. The package's postrm is run on scratch roots.
# Usage: installed_tree_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAILED: $*" >&2; exit 1; }

# The sample settings with the values of a test run put in: `settings FILE
# NAME=VALUE...` replaces (or uncomments) each named value.
settings() {
  local file=$1 prefix=$2
  shift 2
  cp "$prefix/share/palvo/registry.reg.example" "$file"
  local pair name value
  for pair in "$@"; do
    name=${pair%%=*}
    value=${pair#*=}
    grep -q "^;\\?\"$name\"=" "$file" || fail "$name is not in the sample settings"
    # The first line of the value, commented or not, takes the new value;
    # later lines of the same name are commented out.
    awk -v name="\"$name\"" -v value="$value" '
      BEGIN { done = 0 }
      {
        line = $0; sub(/^;/, "", line)
        if (index(line, name "=") == 1) {
          if (!done) { print name "=\"" value "\""; done = 1 } else { print ";" line }
          next
        }
        print
      }' "$file" > "$file.new"
    mv "$file.new" "$file"
  done
  chmod 600 "$file"
}

expect_output() {  # expected command...
  local expected=$1
  shift
  local out
  out=$("$@" 2>"$scratch/stderr") || fail "$* exited $?: $(cat "$scratch/stderr")"
  [ "$out" = "$expected" ] || fail "$*: printed '$out', expected '$expected'; $(cat "$scratch/stderr")"
}

run_flow() {  # name prefix
  local name=$1 prefix=$2 work="$scratch/$1-work"
  local conduit="$prefix/bin/conduit" schema="$prefix/share/palvo/schema"
  echo "== $name: $prefix"
  mkdir -p "$work"
  [ -x "$conduit" ] || fail "no conduit in $prefix/bin"
  for lib in recvlink.so assetlink.so; do
    [ -f "$prefix/lib/palvo/$lib" ] || fail "no $lib in $prefix/lib/palvo"
  done
  [ -f "$prefix/share/man/man1/conduit.1" ] || fail "no manual page"
  if command -v man >/dev/null; then
    man -l "$prefix/share/man/man1/conduit.1" >/dev/null 2>&1 || fail "manual page does not format"
  fi

  # Read whole first: grep -q leaving a pipe early would end the writer.
  "$conduit" --help >"$work/help.txt" || fail "conduit --help exits with $?"
  grep -q "usage: conduit" "$work/help.txt" || fail "conduit --help"
  if grep -q -- "--version" "$work/help.txt"; then
    "$conduit" --version | grep -q "[0-9]" || fail "conduit --version prints no version"
  fi

  # Receiving on an SQLite store, through the SQLite3 ODBC driver.
  sqlite3 -bail "$work/receiving.db" < "$schema/receiving.sqlite.sql"
  sqlite3 -bail "$work/receiving.db" <<'SQL'
INSERT INTO config (ConfigID, ElementID, ElementType, ElementText, DeletedRecord)
  VALUES (259, 1, 1, 'HW', 0), (257, 3, 1, 'Pat Jones', 0), (257, 7, 1, 'Dock 7', 0);
SQL
  settings "$work/receiving.reg" "$prefix" "ForeAftDll=recvlink.so" "DBType=MySQL" \
    "MySQL_Driver=SQLite3" "MySQL_Server=localhost" "MySQL_DB=$work/receiving.db" \
    "ForeAftImportFile=$work/receiving-import.txt" "ForeAftExportFile=$work/receiving-export.txt"
  cat > "$work/receiving-import.txt" <<'TXT'
VND|V001|North Supply
PRD|A100|Widget||EA|1|Widget alt|HW|Handle with care|12.50|1
UPC|A100|0012345678905|1|EA
CUS|C010|Corner Hardware
XRF|C010|A100|CH-WID-1|EA
TXT
  (cd "$work" && PALVO_REGISTRY="$work/receiving.reg" expect_output "Fore: 0" "$conduit" fore)
  [ ! -e "$work/receiving-import.txt" ] || fail "receiving import file left behind"
  [ "$(sqlite3 "$work/receiving.db" "SELECT ID || '/' || Descr FROM vendor")" = "V001/North Supply" ] \
    || fail "vendor not imported"
  [ "$(sqlite3 "$work/receiving.db" "SELECT COUNT(*) FROM vendoritem")" = 1 ] \
    || fail "vendor item not imported"
  sqlite3 -bail "$work/receiving.db" <<'SQL'
INSERT INTO header002 (ModuleCode, Version, Status, Type, PO, VendorID, UserID, LocationID1,
  LocationID2, WeightEntered, WeightSum, LineCount, EntryCount, QtyEntered, QtyActual,
  FirstEntryDateTime, LastEntryDateTime, Descr)
  VALUES (2, 1, 0, 0, 'PO-4711', 1, 3, 7, 7, 0, 0, 1, 1, 2000, 2000,
          '2026-12-18 08:15:00', '2026-12-18 08:40:12', '');
INSERT INTO line002 (ModuleCode, Version, HeaderID, Line, EntryDateTime, QtyEntered, QtyActual,
  WeightEntered, WeightActual, EntryMode, Scan, VendorItem, ItemID, Status, Descr, NoteDescr,
  LocationID1, LocationID2, RefN1, RefN2, RefN3, Ref1, Ref2, Ref3, EntryCount)
  VALUES (2, 1, 1, 1, '2026-12-18 08:15:00', 2000, 2000, 0, 0, 1, '0012345678905',
          '0012345678905', 1, 0, 'Widget', '', 7, 7, 0, 0, 0, '', '', '', 1);
SQL
  (cd "$work" && PALVO_REGISTRY="$work/receiving.reg" expect_output "Aft: 0" "$conduit" aft)
  grep -q "PO-4711" "$work/receiving-export.txt" || fail "receipt not exported"
  [ "$(sqlite3 "$work/receiving.db" "SELECT Status FROM header002")" = 1 ] \
    || fail "receipt not marked"

  # Assets on their SQLite store.
  sqlite3 -bail "$work/asset.db" < "$schema/asset.sqlite.sql"
  settings "$work/asset.reg" "$prefix" "ForeAftDll=assetlink.so" "DBType=Access" \
    "Path=$work/asset.db" \
    "ForeAftImportFile=$work/asset-import.txt" "ForeAftExportFile=$work/asset-export.txt"
  printf '%-12s%05d%-30s%-60s%04d%-30s%-30s%-25s\n' A-0001 7 "Finance" "Laptop 14in" 12 \
    "Head office" "LX-14" "SN100234" > "$work/asset-import.txt"
  (cd "$work" && PALVO_REGISTRY="$work/asset.reg" expect_output "Fore: 0" "$conduit" fore)
  [ "$(sqlite3 "$work/asset.db" "SELECT ID FROM master001")" = "A-0001" ] \
    || fail "asset not imported"
  sqlite3 -bail "$work/asset.db" "INSERT INTO detail001 (AssetID, DeptID, Descr, LocationID,
    ModelNo, SerialNo, CustodianID, EntryDateTime) VALUES ('A-0001', 7, 'Laptop 14in', 12,
    'LX-14', 'SN100234', 0, '2026-12-18 09:01:00')"
  (cd "$work" && PALVO_REGISTRY="$work/asset.reg" expect_output "Aft: 0" "$conduit" aft)
  grep -q "^A-0001" "$work/asset-export.txt" || fail "asset not exported"

  for store in receiving asset; do
    [ "$(sqlite3 "$work/$store.db" "SELECT MAX(Version) FROM palvo_schema")" = 2 ] \
      || fail "$store store does not record schema version 2"
  done

  # The scheduling files name this tree's conduit or the package's.
  for file in palvo-sync.service palvo-sync.timer palvo-sync.cron palvo-sync.logrotate; do
    [ -f "$prefix/share/palvo/$file" ] || fail "no $file"
  done
  echo "== $name: passed"
}

# The tree of cmake --install into an empty folder.
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
grep -q "ExecStart=$scratch/prefix/bin/conduit sync" "$scratch/prefix/share/palvo/palvo-sync.service" \
  || fail "the installed service does not name the installed conduit"
grep -q " $scratch/prefix/bin/conduit sync" "$scratch/prefix/share/palvo/palvo-sync.cron" \
  || fail "the installed cron line does not name the installed conduit"
if command -v systemd-analyze >/dev/null; then
  (cd "$scratch/prefix/share/palvo" &&
    systemd-analyze verify --man=no ./palvo-sync.service ./palvo-sync.timer) \
    || fail "systemd-analyze verify"
fi
run_flow "cmake --install" "$scratch/prefix"

# The Debian package, unpacked into a scratch root.
(cd "$build" && cpack -G DEB -B "$scratch/package" >/dev/null)
deb=$(ls "$scratch"/package/palvo-conduit_*.deb)
dpkg-deb --field "$deb" Depends | grep -q "libodbc2" || fail "package does not depend on libodbc2"
dpkg-deb --field "$deb" Depends | grep -q "libsqliteodbc" || fail "package names no driver"
dpkg -x "$deb" "$scratch/root"
grep -q "ExecStart=/usr/bin/conduit sync" "$scratch/root/usr/share/palvo/palvo-sync.service" \
  || fail "the packaged service does not name /usr/bin/conduit"
run_flow "package" "$scratch/root/usr"

# The package's removal scripts, run on scratch roots as dpkg runs them for
# a root of its own (DPKG_ROOT): never on this system.
dpkg-deb -e "$deb" "$scratch/control"
[ -x "$scratch/control/postrm" ] || fail "the package has no postrm"

# A root as the package leaves it: the user palvo, its folders, and what
# the runs and the operator put in them.
make_root() {  # root
  local root=$1
  mkdir -p "$root/etc" "$root/var/lib/palvo" "$root/var/log/palvo" "$root/etc/palvo"
  printf 'root:x:0:0:root:/root:/bin/sh\npalvo:x:990:990:Palvo conduit:/var/lib/palvo:/usr/sbin/nologin\n' \
    > "$root/etc/passwd"
  printf 'root:x:0:\npalvo:x:990:\n' > "$root/etc/group"
  printf 'root:*:20000:0:99999:7:::\npalvo:!:20000::::::\n' > "$root/etc/shadow"
  printf 'root:*::\npalvo:!::\n' > "$root/etc/gshadow"
  printf 'a report line\n' > "$root/var/log/palvo/report.log"
  printf 'older\n' > "$root/var/log/palvo/report.log.1"
  printf 'oldest\n' > "$root/var/log/palvo/report.log.2.gz"
}

postrm() {  # root action
  [ -n "$1" ] || fail "postrm without a scratch root"
  DPKG_ROOT=$1 sh "$scratch/control/postrm" "$2" 2>&1 || fail "postrm $2 exited $?"
}

expect_in() {  # text part
  case "$1" in *"$2"*) ;; *) fail "postrm did not say '$2'; it said: $1" ;; esac
}

echo "== postrm"
# Nothing but reports and empty folders: purge takes all of it, and the user.
root="$scratch/purge-empty"
make_root "$root"
said=$(postrm "$root" purge)
for dir in /var/log/palvo /var/lib/palvo /etc/palvo; do
  [ ! -e "$root$dir" ] || fail "purge left $dir: $said"
done
! grep -q '^palvo:' "$root/etc/passwd" "$root/etc/group" "$root/etc/shadow" \
  || fail "purge left the user palvo: $said"
grep -q '^root:' "$root/etc/passwd" || fail "purge took more than the user palvo"
expect_in "$said" "palvo-conduit: removed the user palvo"

# Settings and stores stay, each named, and so does the user that owns them.
root="$scratch/purge-kept"
make_root "$root"
printf '"Path"="/var/lib/palvo/asset.db"\r\n' > "$root/etc/palvo/asset.reg"
printf '"MySQL_DB"="/srv/palvo/receiving.db"\n"MySQL_PWD"="secret"\n' > "$root/etc/palvo/registry.reg"
printf 'store' > "$root/var/lib/palvo/asset.db"
mkdir -p "$root/srv/palvo"
printf 'store' > "$root/srv/palvo/receiving.db"
said=$(postrm "$root" purge)
[ ! -e "$root/var/log/palvo" ] || fail "purge left the reports: $said"
for file in /etc/palvo/asset.reg /etc/palvo/registry.reg /var/lib/palvo/asset.db \
  /srv/palvo/receiving.db; do
  [ -f "$root$file" ] || fail "purge removed $file"
  expect_in "$said" "$file"
done
expect_in "$said" "palvo-conduit: kept /etc/palvo (settings files, with database passwords), which holds:"
expect_in "$said" "palvo-conduit: kept the store /srv/palvo/receiving.db, named in /etc/palvo/registry.reg"
expect_in "$said" "rm -r /var/lib/palvo /etc/palvo /srv/palvo/receiving.db"
expect_in "$said" "palvo-conduit: kept the user palvo"
grep -q '^palvo:' "$root/etc/passwd" || fail "purge removed the user that owns the kept files"
case "$said" in *secret*) fail "postrm showed a password: $said" ;; esac

# Removal keeps everything and names the schedules that would start a
# conduit that is gone.
root="$scratch/remove"
make_root "$root"
mkdir -p "$root/etc/cron.d"
printf '*/15 * * * * palvo /usr/bin/conduit sync\n' > "$root/etc/cron.d/palvo-sync"
said=$(postrm "$root" remove)
[ -f "$root/var/log/palvo/report.log" ] || fail "remove took the reports"
grep -q '^palvo:' "$root/etc/passwd" || fail "remove took the user"
expect_in "$said" "palvo-conduit: /etc/cron.d/palvo-sync was copied from /usr/share/palvo and stays"
echo "== postrm: passed"
