#pragma once

#include <string>
#include <vector>

#include "tests/support/engine.h"

// Rows of receipts as the hand-held synchronisation leaves them, and the
// reference rows their numbers point to.
namespace palvo::testing {

// Vendor 7 "V-ACME", item 21 "WIDGET/EA", and in list 257 user 3 "JSMITH",
// locations 11 "DOCK-A" and 12 "BAY-12" (plus a decoy element 3 in list 259).
void AddReferenceRows(TestStore& store);

// A header with vendor 7, user 3 and locations 11 and 12.
void AddHeader(TestStore& store, int unique_id, int status = 0);
void AddLine(TestStore& store, int header_id, int line);
void AddDetail(TestStore& store, int header_id, int line, int detail);

// The Status of a header as text ("NULL" when null).
std::string HeaderStatus(TestStore& store, int unique_id);

// The records of an export file, each without its CR LF. Fails the test
// when a record does not end in CR LF.
std::vector<std::string> SplitRecords(const std::string& file_text);

// "HDR 1", "LIN 1/2", "DET 1/2/3": tag and keys of a record.
std::string RecordKey(const std::string& record);

}  // namespace palvo::testing
