#pragma once

#include <cstddef>
#include <string>

#include "core/run_record.h"

// The summary note of an import pass, in one form for both plug-ins: every
// line the pass read is added, changed, up to date, refused or skipped.
namespace palvo {

struct ImportCounts {
  std::size_t read = 0;  // the lines the pass reads as its own
  std::size_t added = 0;
  std::size_t changed = 0;
  std::size_t up_to_date = 0;
  std::size_t refused = 0;  // not written, each with a note or a box saying why
  std::size_t skipped = 0;  // no record of the pass, or one it needs not write again
  // Of the lines written or up to date, those that lacked fields: their
  // fields read as blanks or 0.
  std::size_t short_lines = 0;

  ImportCounts& operator+=(const ImportCounts& more) {
    read += more.read;
    added += more.added;
    changed += more.changed;
    up_to_date += more.up_to_date;
    refused += more.refused;
    skipped += more.skipped;
    short_lines += more.short_lines;
    return *this;
  }
};

// "KIND import of PATH: lines read N, added N, changed N, up to date N,
// refused N, skipped N, short N, in S s", and when the pass stopped early
// "; stopped before the end of the file".
std::string ImportSummaryNote(const char* kind, const std::string& path, const ImportCounts& counts,
                              double seconds, bool completed);

// The counts as the pass's run record gives them.
RunCounts ImportRunCounts(const ImportCounts& counts);

// How many short lines a pass notes one by one; the rest are counted.
inline constexpr std::size_t kShortLinesNoted = 5;

// "PATH: N more KIND lines lacked fields", or empty when the pass noted
// every short line.
std::string MoreShortLinesNote(const char* kind, const std::string& path,
                               const ImportCounts& counts);

// For a file read as UTF-8 that holds bytes which are not, at `column`
// (from 1): the hint that the file is in another character set.
std::string NotUtf8Hint(std::size_t column);

}  // namespace palvo
