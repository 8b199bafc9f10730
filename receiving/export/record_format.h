#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/fields.h"
#include "core/file_encoding.h"
#include "core/unwritable_text.h"
#include "receiving/export/record_layout.h"
#include "receiving/store/transaction_tables.h"

// The text of the three fixed-width records of the receiving export file,
// field by field as record_layout.h lists them. Each record is built whole,
// ends in CR LF, and is written with one call.
namespace palvo {

// Turns a stored number into its text; called once per lookup field, in
// field order, while the record is built.
using TextLookup = std::function<std::string(int kind, std::int32_t id)>;

// Values of NULL columns reach these functions as the record classes read
// them: numbers as 0 and texts as empty (so padded with blanks); a NULL date
// is written as 14 blanks.
//
// Every text is converted into the file's `encoding` before it is padded,
// so widths count bytes of the file; numbers and dates are ASCII. A lookup
// that failed gives its one-byte marker (0xFD, 0xFA or 0xFC), which stands
// for the failure and is written as it is. Each function returns false,
// with `refusal` naming the first text that has no form in the file's
// character set, and `record` is then not to be written.

// HDR: one per header row.
bool HeaderRecordText(const header00201odbc& header, const TextLookup& lookup,
                      FileEncoding& encoding, std::string& record, UnwritableText& refusal);
// LIN: one per line row; carries the location texts of its header.
bool LineRecordText(const line00201odbc& line, const header00201odbc& header,
                    const TextLookup& lookup, FileEncoding& encoding, std::string& record,
                    UnwritableText& refusal);
// DET: one per detail row; carries the location texts of its header.
bool DetailRecordText(const detail00202odbc& detail, const header00201odbc& header,
                      const TextLookup& lookup, FileEncoding& encoding, std::string& record,
                      UnwritableText& refusal);

// A quantity or weight stored in thousandths, as "%012.02f" of the value
// times 0.001 (a product, so 1005 gives 000000001.01).
void AppendThousandths(std::string& out, std::int32_t thousandths);
// "%Y%m%d%H%M%S" of the stored local time, fields as they stand; 14 blanks
// for no date.
void AppendDateTime(std::string& out, const OptionalDateTime& value);

}  // namespace palvo
