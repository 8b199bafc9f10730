#include "receiving/import/import_notes.h"

#include "core/format.h"
#include "receiving/import/import_file.h"
#include "receiving/import/import_kind.h"

namespace palvo {

RunCounts RunCountsOf(const ImportPassCounts& counts) {
  auto count = [](std::size_t n) { return static_cast<long long>(n); };
  return {{"read", count(counts.read)},
          {"added", count(counts.added)},
          {"changed", count(counts.changed)},
          {"up_to_date", count(counts.up_to_date)},
          {"refused", count(counts.refused)}};
}

std::string PassSummaryNote(const char* kind, const std::string& path,
                            const ImportPassCounts& counts, double seconds, bool completed) {
  return Format(
      "%s import of %s: lines read %zu, added %zu, changed %zu, up to date %zu, refused %zu, in "
      "%.2f s%s",
      kind, path.c_str(), counts.read, counts.added, counts.changed, counts.up_to_date,
      counts.refused, seconds, completed ? "" : "; stopped before the end of the file");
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

std::string SkippedLineReason(std::string_view line) {
  if (line.empty() || IsRecordOfAnyKind(line)) return {};
  return "skipped: \"" + std::string(line.substr(0, 3)) +
         "\" is not the tag of a record (VND, PRD, UPC, CUS, XRF)";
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
