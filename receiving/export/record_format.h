#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/fields.h"
#include "receiving/store/transaction_tables.h"

// The text of the three fixed-width records of the receiving export file.
// Each record is built whole, ends in CR LF, and is written with one call.
namespace palvo {

// What a stored number is looked up as.
enum LookupKind : int { kLookupVendor = 1, kLookupUser = 2, kLookupLocation = 3, kLookupItem = 4 };

// Turns a stored number into its text; called once per lookup field, in
// field order, while the record is built.
using TextLookup = std::function<std::string(int kind, std::int32_t id)>;

// Values of NULL columns reach these functions as the record classes read
// them: numbers as 0 and texts as empty (so padded with blanks); a NULL date
// is written as 14 blanks.

// HDR: one per header row.
std::string HeaderRecordText(const header00201odbc& header, const TextLookup& lookup);
// LIN: one per line row; carries the location texts of its header.
std::string LineRecordText(const line00201odbc& line, const header00201odbc& header,
                           const TextLookup& lookup);
// DET: one per detail row; carries the location texts of its header.
std::string DetailRecordText(const detail00202odbc& detail, const header00201odbc& header,
                             const TextLookup& lookup);

// A quantity or weight stored in thousandths, as "%012.02f" of the value
// times 0.001 (a product, so 1005 gives 000000001.01).
void AppendThousandths(std::string& out, std::int32_t thousandths);
// "%Y%m%d%H%M%S" of the stored local time, fields as they stand; 14 blanks
// for no date.
void AppendDateTime(std::string& out, const OptionalDateTime& value);

}  // namespace palvo
