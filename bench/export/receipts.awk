# Writes SQL that fills a receiving store with receipts as hand-helds leave
# them: HEADERS headers of LINES lines, each line with DETAILS details, plus
# the vendors, items and list-257 users and locations they refer to.
# Usage: awk -v headers=N -v lines=4 -v details=5 -f receipts.awk
# The statements suit SQLite and MariaDB alike.

function flush(table,    i) {
  if (count[table] == 0) return
  print "INSERT INTO " table " " columns[table] " VALUES"
  for (i = 1; i <= count[table]; ++i) {
    print "(" rows[table, i] ")" (i < count[table] ? "," : ";")
    delete rows[table, i]
  }
  count[table] = 0
}

function add(table, values) {
  rows[table, ++count[table]] = values
  if (count[table] >= 500) flush(table)
}

function stamp(seconds,    d, h, m, s) {
  d = 1 + int(seconds / 86400) % 28
  h = int(seconds / 3600) % 24
  m = int(seconds / 60) % 60
  s = seconds % 60
  return sprintf("'2024-03-%02d %02d:%02d:%02d'", d, h, m, s)
}

BEGIN {
  if (headers == "") headers = 50
  if (lines == "") lines = 4
  if (details == "") details = 5
  columns["vendor"] = "(UniqueID, ID, Status, Descr, DeletedRecord)"
  columns["item"] = "(UniqueID, ID, Descr, Retail, UM, UMMult, Cost, DeletedRecord)"
  columns["config"] = "(ConfigID, ElementID, ElementText, DeletedRecord)"
  columns["header002"] = "(ModuleCode, Version, Status, Type, UniqueID, PO, VendorID, UserID, " \
      "LocationID1, LocationID2, WeightEntered, WeightSum, LineCount, EntryCount, QtyEntered, " \
      "QtyActual, FirstEntryDateTime, LastEntryDateTime, Descr)"
  columns["line002"] = "(ModuleCode, Version, HeaderID, Line, EntryDateTime, QtyEntered, " \
      "QtyActual, WeightEntered, WeightActual, EntryMode, Scan, VendorItem, ItemID, Status, " \
      "Descr, NoteDescr, LocationID1, LocationID2, RefN1, RefN2, RefN3, Ref1, Ref2, Ref3, EntryCount)"
  columns["detail002"] = "(ModuleCode, Version, HeaderID, Line, Detail, EntryDateTime, Weight, " \
      "Qty, Scan, Descr, NoteDescr, LocationID1, LocationID2, RefN1, RefN2, RefN3, Ref1, Ref2, Ref3)"

  print "BEGIN;"
  for (v = 1; v <= 50; ++v) add("vendor", v ", 'V" sprintf("%05d", v) "', 0, 'Vendor " v "', 0")
  flush("vendor")
  for (i = 1; i <= 500; ++i) {
    add("item", i ", 'ITEM" sprintf("%05d", i) "/EA', 'Item " i "', " (i * 1250) ", 'EA', 1, " (i * 800) ", 0")
  }
  flush("item")
  for (e = 1; e <= 20; ++e) add("config", "257, " e ", 'USER" e "', 0")
  for (e = 101; e <= 120; ++e) add("config", "257, " e ", 'LOC-" e "', 0")
  flush("config")

  t = 0
  for (h = 1; h <= headers; ++h) {
    user = 1 + h % 20
    location1 = 101 + h % 20
    location2 = 101 + (h + 7) % 20
    first = t
    for (l = 1; l <= lines; ++l) {
      item = 1 + (h * lines + l) % 500
      t += 30
      add("line002", "2, 1, " h ", " l ", " stamp(t) ", " (details * 1000) ", " (details * 1000) \
          ", " (l * 1250) ", " (l * 1245) ", 1, '0" sprintf("%011d", item) "', 'VI-" item \
          "', " item ", 0, 'Item " item " received', '', " location1 ", " location2 \
          ", " h ", " l ", 0, 'PO-" h "', '', '', " details)
      for (d = 1; d <= details; ++d) {
        t += 5
        add("detail002", "2, 1, " h ", " l ", " d ", " stamp(t) ", " (250 * d) ", 1000, 'S" h "-" \
            l "-" d "', 'Box " d "', '', " location1 ", " location2 ", " d ", 0, 0, 'LOT-" h \
            "', '', ''")
      }
    }
    add("header002", "2, 1, 0, 0, " h ", 'PO-" sprintf("%06d", h) "', " (1 + h % 50) ", " user \
        ", " location1 ", " location2 ", 0, " (lines * details * 250) ", " lines ", " \
        (lines * details) ", " (lines * details * 1000) ", " (lines * details * 1000) ", " \
        stamp(first) ", " stamp(t) ", ''")
    t += 600
  }
  flush("header002")
  flush("line002")
  flush("detail002")
  print "COMMIT;"
}
