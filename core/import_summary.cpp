#include "core/import_summary.h"

#include "core/format.h"

namespace palvo {

std::string ImportSummaryNote(const char* kind, const std::string& path, const ImportCounts& counts,
                              double seconds, bool completed) {
  return Format(
      "%s import of %s: lines read %zu, added %zu, changed %zu, up to date %zu, refused %zu, "
      "skipped %zu, short %zu, in %.2f s%s",
      kind, path.c_str(), counts.read, counts.added, counts.changed, counts.up_to_date,
      counts.refused, counts.skipped, counts.short_lines, seconds,
      completed ? "" : "; stopped before the end of the file");
}

std::string MoreShortLinesNote(const char* kind, const std::string& path,
                               const ImportCounts& counts) {
  if (counts.short_lines <= kShortLinesNoted) return {};
  return Format("%s: %zu more %s lines lacked fields; their missing fields read as blanks or 0",
                path.c_str(), counts.short_lines - kShortLinesNoted, kind);
}

std::string NotUtf8Hint(std::size_t column) {
  return Format(
      "column %zu holds bytes that are not UTF-8, as which the file is read; "
      "ForeAftFileEncoding names the file's character set, for example windows-1252",
      column);
}

RunCounts ImportRunCounts(const ImportCounts& counts) {
  auto count = [](std::size_t n) { return static_cast<long long>(n); };
  return {{"read", count(counts.read)},        {"added", count(counts.added)},
          {"changed", count(counts.changed)},  {"up_to_date", count(counts.up_to_date)},
          {"refused", count(counts.refused)},  {"skipped", count(counts.skipped)},
          {"short", count(counts.short_lines)}};
}

}  // namespace palvo
