#include "receiving/export/record_format.h"

#include <cstdarg>
#include <cstdio>

namespace palvo {
namespace {

// printf-style append; texts are never cut, whatever their length.
__attribute__((format(gnu_printf, 2, 3))) void Append(std::string& out, const char* format, ...) {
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

std::string HeaderRecordText(const header00201odbc& header, const TextLookup& lookup) {
  std::string out = "HDR";
  Append(out, "%03d", header.ModuleCode);
  Append(out, "%03d", header.Version);
  Append(out, "%08ld", static_cast<long>(header.UniqueID));
  Append(out, "%-20s", header.PO.c_str());
  Append(out, "%-12s", lookup(kLookupVendor, header.VendorID).c_str());
  Append(out, "%-20s", lookup(kLookupUser, header.UserID).c_str());
  Append(out, "%-20s", lookup(kLookupLocation, header.LocationID1).c_str());
  Append(out, "%-20s", lookup(kLookupLocation, header.LocationID2).c_str());
  AppendThousandths(out, header.WeightEntered);
  AppendThousandths(out, header.WeightSum);
  Append(out, "%08d", header.LineCount);
  Append(out, "%08d", header.EntryCount);
  AppendThousandths(out, header.QtyEntered);
  AppendThousandths(out, header.QtyActual);
  AppendDateTime(out, header.FirstEntryDateTime);
  AppendDateTime(out, header.LastEntryDateTime);
  out += kRecordEnd;
  return out;
}

std::string LineRecordText(const line00201odbc& line, const header00201odbc& header,
                           const TextLookup& lookup) {
  std::string out = "LIN";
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
  Append(out, "%-50s", line.Scan.c_str());
  Append(out, "%-30s", line.VendorItem.c_str());
  Append(out, "%-20s", lookup(kLookupItem, line.ItemID).c_str());
  Append(out, "%02d", line.Status);
  Append(out, "%-255s", line.Descr.c_str());
  Append(out, "%-255s", line.NoteDescr.c_str());
  Append(out, "%-20s", lookup(kLookupLocation, header.LocationID1).c_str());
  Append(out, "%-20s", lookup(kLookupLocation, header.LocationID2).c_str());
  // "%-012ld" and "%-08d": the zero flag means nothing beside '-', so they
  // are written without it (same bytes, no compiler warning).
  Append(out, "%-12ld", static_cast<long>(line.RefN1));
  Append(out, "%-12ld", static_cast<long>(line.RefN2));
  Append(out, "%-12ld", static_cast<long>(line.RefN3));
  Append(out, "%-30s", line.Ref1.c_str());
  Append(out, "%-30s", line.Ref2.c_str());
  Append(out, "%-30s", line.Ref3.c_str());
  Append(out, "%-8d", line.EntryCount);
  out += kRecordEnd;
  return out;
}

std::string DetailRecordText(const detail00202odbc& detail, const header00201odbc& header,
                             const TextLookup& lookup) {
  std::string out = "DET";
  Append(out, "%03d", detail.ModuleCode);
  Append(out, "%03d", detail.Version);
  Append(out, "%08ld", static_cast<long>(detail.HeaderID));
  Append(out, "%08d", detail.Line);
  Append(out, "%08d", detail.Detail);
  AppendDateTime(out, detail.EntryDateTime);
  AppendThousandths(out, detail.Weight);
  AppendThousandths(out, detail.Qty);
  Append(out, "%-50s", detail.Scan.c_str());
  Append(out, "%-50s", detail.Descr.c_str());
  Append(out, "%-50s", detail.NoteDescr.c_str());
  Append(out, "%-50s", lookup(kLookupLocation, header.LocationID1).c_str());
  Append(out, "%-50s", lookup(kLookupLocation, header.LocationID2).c_str());
  Append(out, "%012ld", static_cast<long>(detail.RefN1));
  Append(out, "%012ld", static_cast<long>(detail.RefN2));
  Append(out, "%012ld", static_cast<long>(detail.RefN3));
  Append(out, "%30s", detail.Ref1.c_str());
  Append(out, "%30s", detail.Ref2.c_str());
  Append(out, "%30s", detail.Ref3.c_str());
  out += kRecordEnd;
  return out;
}

}  // namespace palvo
