#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/run_record.h"
#include "receiving/import/import_record.h"

// The texts of the import's notes: what a pass did, which records it refused
// and why, the lines no pass reads, and the write that failed.
namespace palvo {

// What one pass did.
struct ImportPassCounts {
  std::size_t read = 0;  // lines of the pass's kind
  std::size_t added = 0;
  std::size_t changed = 0;
  std::size_t up_to_date = 0;
  std::size_t refused = 0;

  ImportPassCounts& operator+=(const ImportPassCounts& more) {
    read += more.read;
    added += more.added;
    changed += more.changed;
    up_to_date += more.up_to_date;
    refused += more.refused;
    return *this;
  }
};

// The counts of a pass as its run record gives them.
RunCounts RunCountsOf(const ImportPassCounts& counts);

std::string PassSummaryNote(const char* kind, const std::string& path,
                            const ImportPassCounts& counts, double seconds, bool completed);
// "PATH line N: WHAT".
std::string LineNote(const std::string& path, std::size_t line, const std::string& what);
// `write` is "insert into" or "update of".
std::string FailedWriteNote(const char* write, const char* table, std::size_t line);

std::string LongLineReason();
// Why a line is skipped by every pass; empty for an empty line or a record
// of some kind.
std::string SkippedLineReason(std::string_view line);

// Why a vendor item or a customer item is refused; empty when it is not.
std::string VendorItemRefusal(const ImportRecord& r, bool code_taken);
std::string CustomerItemRefusal(const ImportRecord& r);

}  // namespace palvo
