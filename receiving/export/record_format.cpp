#include "receiving/export/record_format.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

#include "core/format.h"

namespace palvo {
namespace {

// printf-style append; texts are never cut, whatever their length.
PALVO_PRINTF_FORMAT(2, 3) void Append(std::string& out, const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (length > 0 && static_cast<std::size_t>(length) < sizeof buffer) {
    out.append(buffer, static_cast<std::size_t>(length));
  } else if (length > 0) {
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(length) + 1);
    std::vsnprintf(out.data() + start, static_cast<std::size_t>(length) + 1, format, again);
    out.resize(start + static_cast<std::size_t>(length));
  }
  va_end(again);
}

constexpr const char* kRecordEnd = "\r\n";

// A record being built in bytes of the file, and the first text that the
// file's character set refused; once one is refused, texts are no longer
// appended.
struct RecordText {
  std::string out;
  FileEncoding& encoding;
  UnwritableText refusal;
  bool refused = false;
};

// Formats a text as `format`, one "%-Ns" or "%Ns", does, but byte for
// byte: a NUL in a stored text is written as it is rather than ending it.
void AppendPadded(std::string& out, const char* format, const std::string& text) {
  std::string blanks;
  Append(blanks, format, "");  // the field's width
  const std::size_t fill = blanks.size() > text.size() ? blanks.size() - text.size() : 0;
  const bool left = format[1] == '-';
  if (!left) out.append(fill, ' ');
  out += text;
  if (left) out.append(fill, ' ');
}

// Converts the text, then formats it with `format`, one "%s" such as
// "%-20s", so that its padding counts bytes of the file.
void AppendText(RecordText& record, const char* format, const char* field, std::string text) {
  if (record.refused) return;
  if (!ToFileBytes(record.encoding, field, text, record.refusal)) {
    record.refused = true;
    return;
  }
  AppendPadded(record.out, format, text);
}

// The marker of a failed lookup: one byte that no UTF-8 text is.
bool IsLookupMarker(const std::string& text) {
  return text == "\xFD" || text == "\xFA" || text == "\xFC";
}

// A looked-up text; the marker of a failed lookup is written as it is.
void AppendLookup(RecordText& record, const char* format, const char* field, std::string text) {
  if (IsLookupMarker(text)) {
    if (!record.refused) AppendPadded(record.out, format, text);
    return;
  }
  AppendText(record, format, field, std::move(text));
}

bool Finish(RecordText& record, std::string& out, UnwritableText& refusal) {
  if (record.refused) {
    refusal = std::move(record.refusal);
    return false;
  }
  record.out += kRecordEnd;
  out = std::move(record.out);
  return true;
}

}  // namespace

void AppendThousandths(std::string& out, std::int32_t thousandths) {
  Append(out, "%012.02f", static_cast<double>(thousandths) * 0.001);
}

void AppendDateTime(std::string& out, const OptionalDateTime& value) {
  if (!value) {
    out.append(14, ' ');
    return;
  }
  Append(out, "%04d%02d%02d%02d%02d%02d", value->year, value->month, value->day, value->hour,
         value->minute, value->second);
}

bool HeaderRecordText(const header00201odbc& header, const TextLookup& lookup,
                      FileEncoding& encoding, std::string& record, UnwritableText& refusal) {
  RecordText r{"HDR", encoding, {}, false};
  std::string& out = r.out;
  Append(out, "%03d", header.ModuleCode);
  Append(out, "%03d", header.Version);
  Append(out, "%08ld", static_cast<long>(header.UniqueID));
  AppendText(r, "%-20s", "PO", header.PO);
  AppendLookup(r, "%-12s", "vendor code", lookup(kLookupVendor, header.VendorID));
  AppendLookup(r, "%-20s", "user name", lookup(kLookupUser, header.UserID));
  AppendLookup(r, "%-20s", "location 1", lookup(kLookupLocation, header.LocationID1));
  AppendLookup(r, "%-20s", "location 2", lookup(kLookupLocation, header.LocationID2));
  AppendThousandths(out, header.WeightEntered);
  AppendThousandths(out, header.WeightSum);
  Append(out, "%08d", header.LineCount);
  Append(out, "%08d", header.EntryCount);
  AppendThousandths(out, header.QtyEntered);
  AppendThousandths(out, header.QtyActual);
  AppendDateTime(out, header.FirstEntryDateTime);
  AppendDateTime(out, header.LastEntryDateTime);
  return Finish(r, record, refusal);
}

bool LineRecordText(const line00201odbc& line, const header00201odbc& header,
                    const TextLookup& lookup, FileEncoding& encoding, std::string& record,
                    UnwritableText& refusal) {
  RecordText r{"LIN", encoding, {}, false};
  std::string& out = r.out;
  Append(out, "%03d", line.ModuleCode);
  Append(out, "%03d", line.Version);
  Append(out, "%08ld", static_cast<long>(line.HeaderID));
  Append(out, "%08ld", static_cast<long>(line.Line));
  AppendDateTime(out, line.EntryDateTime);
  AppendThousandths(out, line.QtyEntered);
  AppendThousandths(out, line.QtyActual);
  AppendThousandths(out, line.WeightEntered);
  AppendThousandths(out, line.WeightActual);
  Append(out, "%03d", line.EntryMode);
  AppendText(r, "%-50s", "Scan", line.Scan);
  AppendText(r, "%-30s", "VendorItem", line.VendorItem);
  AppendLookup(r, "%-20s", "item code", lookup(kLookupItem, line.ItemID));
  Append(out, "%02d", line.Status);
  AppendText(r, "%-255s", "Descr", line.Descr);
  AppendText(r, "%-255s", "NoteDescr", line.NoteDescr);
  AppendLookup(r, "%-20s", "location 1", lookup(kLookupLocation, header.LocationID1));
  AppendLookup(r, "%-20s", "location 2", lookup(kLookupLocation, header.LocationID2));
  // "%-012ld" and "%-08d": the zero flag means nothing beside '-', so they
  // are written without it (same bytes, no compiler warning).
  Append(out, "%-12ld", static_cast<long>(line.RefN1));
  Append(out, "%-12ld", static_cast<long>(line.RefN2));
  Append(out, "%-12ld", static_cast<long>(line.RefN3));
  AppendText(r, "%-30s", "Ref1", line.Ref1);
  AppendText(r, "%-30s", "Ref2", line.Ref2);
  AppendText(r, "%-30s", "Ref3", line.Ref3);
  Append(out, "%-8d", line.EntryCount);
  return Finish(r, record, refusal);
}

bool DetailRecordText(const detail00202odbc& detail, const header00201odbc& header,
                      const TextLookup& lookup, FileEncoding& encoding, std::string& record,
                      UnwritableText& refusal) {
  RecordText r{"DET", encoding, {}, false};
  std::string& out = r.out;
  Append(out, "%03d", detail.ModuleCode);
  Append(out, "%03d", detail.Version);
  Append(out, "%08ld", static_cast<long>(detail.HeaderID));
  Append(out, "%08d", detail.Line);
  Append(out, "%08d", detail.Detail);
  AppendDateTime(out, detail.EntryDateTime);
  AppendThousandths(out, detail.Weight);
  AppendThousandths(out, detail.Qty);
  AppendText(r, "%-50s", "Scan", detail.Scan);
  AppendText(r, "%-50s", "Descr", detail.Descr);
  AppendText(r, "%-50s", "NoteDescr", detail.NoteDescr);
  AppendLookup(r, "%-50s", "location 1", lookup(kLookupLocation, header.LocationID1));
  AppendLookup(r, "%-50s", "location 2", lookup(kLookupLocation, header.LocationID2));
  Append(out, "%012ld", static_cast<long>(detail.RefN1));
  Append(out, "%012ld", static_cast<long>(detail.RefN2));
  Append(out, "%012ld", static_cast<long>(detail.RefN3));
  AppendText(r, "%30s", "Ref1", detail.Ref1);
  AppendText(r, "%30s", "Ref2", detail.Ref2);
  AppendText(r, "%30s", "Ref3", detail.Ref3);
  return Finish(r, record, refusal);
}

}  // namespace palvo
