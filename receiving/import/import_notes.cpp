#include "receiving/import/import_notes.h"

#include "core/format.h"
#include "receiving/import/import_file.h"
#include "receiving/import/import_kind.h"

namespace palvo {

std::string PassSummaryNote(const char* kind, const std::string& path,
                            const ImportPassCounts& counts, double seconds, bool completed) {
  return ImportSummaryNote(kind, path, counts, seconds, completed);
}

std::string LineNote(const std::string& path, std::size_t line, const std::string& what) {
  return Format("%s line %zu: %s", path.c_str(), line, what.c_str());
}

std::string FailedWriteNote(const char* write, const char* table, std::size_t line) {
  return Format("the %s %s failed at import line %zu", write, table, line);
}

std::string LongLineReason() {
  return Format("longer than %zu bytes; the rest is read as a line of its own",
                kImportLineBufferSize - 1);
}

std::string ZeroByteReason(std::size_t offset) {
  return Format("refused: a zero byte at column %zu; the line is not imported", offset + 1);
}

std::string ShortLineReason(const char* tag, int field, int fields) {
  return Format(
      "short: a %s line has %d fields after its tag, this one ends before field %d; "
      "the missing fields read as blanks or 0",
      tag, fields, field);
}

std::string CutOffLineReason(const char* tag, int field) {
  return Format(
      "the last line has no line end and ends before field %d of its %s "
      "record, as a file cut off while it was written; nothing of it is imported and "
      "the import file is kept",
      field, tag);
}

std::string SkippedLineReason(std::string_view line) {
  if (line.empty() || IsRecordOfAnyKind(line)) return {};
  const std::string tag(line.substr(0, 3));
  if (line.size() >= 3 && IsTagOfAnyKind(tag)) {
    return "short: a " + tag + " line of no fields is no record and is skipped";
  }
  return "skipped: \"" + tag + "\" is not the tag of a record (VND, PRD, UPC, CUS, XRF)";
}

std::string VendorItemRefusal(const ImportRecord& r, bool code_taken) {
  if (r.ItemID == 0) {
    return "the UPC " + r.ID + " names item " + r.ItemCode + ", which is not in the store";
  }
  if (code_taken) return "the UPC " + r.ID + " of item " + r.ItemCode + " is held by another item";
  return {};
}

std::string CustomerItemRefusal(const ImportRecord& r) {
  const std::string start = "the customer item " + r.ID + " names ";
  if (r.CustomerID == 0 && r.ItemID == 0) {
    return start + "customer " + r.CustomerCode + " and item " + r.ItemCode +
           ", which are not in the store";
  }
  if (r.CustomerID == 0)
    return start + "customer " + r.CustomerCode + ", which is not in the store";
  if (r.ItemID == 0) return start + "item " + r.ItemCode + ", which is not in the store";
  return {};
}

}  // namespace palvo
