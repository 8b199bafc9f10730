/*
 * Fills the test store with receipt rows and reads the exported text back into keys that a test
 * can compare. The reference rows give names to the vendor, item, user and location numbers that
 * the receipt rows carry, so a test that expects those names adds them too. A header, its lines
 * and their details are tied together only by the numbers the caller passes. On the way back, the
 * file text is first split into records and each record is then reduced to its tag and keys.
 */
#include "tests/export/receipt_rows.h"

#include <gtest/gtest.h>

#include <exception>

namespace palvo::testing {

void AddReferenceRows(TestStore& store) {
  store.Exec(
      "INSERT INTO vendor (UniqueID, ID, Status, Descr, DeletedRecord) "
      "VALUES (7, 'V-ACME', 0, 'Acme Supplies', 0)");
  store.Exec(
      "INSERT INTO item (UniqueID, ID, Descr, UM, DeletedRecord) "
      "VALUES (21, 'WIDGET/EA', 'Widget', 'EA', 0)");
  store.Exec(
      "INSERT INTO config (ConfigID, ElementID, ElementText, DeletedRecord) VALUES "
      "(259, 3, 'WRONG-LIST', 0), (257, 3, 'JSMITH', 0), (257, 11, 'DOCK-A', 0), "
      "(257, 12, 'BAY-12', 0)");
}

// Apart from the key, the PO built from it and the status, all headers are alike: header 4 gets
// 'PO-4'.
void AddHeader(TestStore& store, int unique_id, int status) {
  const std::string id = std::to_string(unique_id);
  store.Exec(
      "INSERT INTO header002 (ModuleCode, Version, Status, Type, UniqueID, PO, VendorID, UserID, "
      "LocationID1, LocationID2, WeightEntered, WeightSum, LineCount, EntryCount, QtyEntered, "
      "QtyActual, FirstEntryDateTime, LastEntryDateTime, Descr) VALUES (2, 1, " +
      std::to_string(status) + ", 0, " + id + ", 'PO-" + id +
      "', 7, 3, 11, 12, 12345, -1500, 2, 5, 1005, 2000, '2024-03-05 07:08:09', "
      "'2024-03-05 17:45:00', 'not exported')");
}

// Locations 99 and 98 have no reference row, so they cannot be mistaken for the header's 11 and
// 12.
void AddLine(TestStore& store, int header_id, int line) {
  store.Exec(
      "INSERT INTO line002 (ModuleCode, Version, HeaderID, Line, EntryDateTime, QtyEntered, "
      "QtyActual, WeightEntered, WeightActual, EntryMode, Scan, VendorItem, ItemID, Status, "
      "Descr, NoteDescr, LocationID1, LocationID2, RefN1, RefN2, RefN3, Ref1, Ref2, Ref3, "
      "EntryCount) VALUES (2, 1, " +
      std::to_string(header_id) + ", " + std::to_string(line) +
      ", '2024-03-05 07:10:00', 1500, 1000, 250, 0, 1, '0123456789012', 'ACME-55', 21, 4, '', "
      "'checked', 99, 98, -5, 0, 123456, 'r1', '', 'ref three', 3)");
}

void AddDetail(TestStore& store, int header_id, int line, int detail) {
  store.Exec(
      "INSERT INTO detail002 (ModuleCode, Version, HeaderID, Line, Detail, EntryDateTime, Weight, "
      "Qty, Scan, Descr, NoteDescr, LocationID1, LocationID2, RefN1, RefN2, RefN3, Ref1, Ref2, "
      "Ref3) VALUES (2, 1, " +
      std::to_string(header_id) + ", " + std::to_string(line) + ", " + std::to_string(detail) +
      ", '2024-03-05 07:10:30', 1005, -1500, 'SC-1', 'first box', '', 77, 78, -5, 42, 0, 'r1', "
      "'', 'ref three')");
}

std::string HeaderStatus(TestStore& store, int unique_id) {
  return store.QueryValue("SELECT Status FROM header002 WHERE UniqueID = " +
                          std::to_string(unique_id));
}

std::vector<std::string> SplitRecords(const std::string& file_text) {
  std::vector<std::string> records;
  std::size_t start = 0;
  // "A\r\nB\r\n" gives "A" and "B": after the last CR LF start equals the size and the loop ends,
  // with no empty record added. An empty file gives no records.
  while (start < file_text.size()) {
    const std::size_t end = file_text.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "record without CR LF at the end of the file: " << file_text.substr(start);
      break;
    }
    records.push_back(file_text.substr(start, end - start));
    start = end + 2;
  }
  return records;
}

std::string RecordKey(const std::string& record) {
  const std::string tag = record.substr(0, 3);
  // Keys are eight characters wide from offset 9, after the tag and two three-digit numbers. stol
  // reads them as decimal and drops the zeros, so "00000012" becomes "12".
  auto number = [&](std::size_t at) { return std::to_string(std::stol(record.substr(at, 8))); };
  try {
    if (tag == "HDR") return "HDR " + number(9);
    if (tag == "LIN") return "LIN " + number(9) + "/" + number(17);
    if (tag == "DET") return "DET " + number(9) + "/" + number(17) + "/" + number(25);
  } catch (const std::exception&) {
  }
  // Reached for an unknown tag, and also when a record is too short or a key is no number, since
  // substr and stol then throw. The whole record is kept so that a failed comparison shows it.
  return "? " + record;
}

}  // namespace palvo::testing
