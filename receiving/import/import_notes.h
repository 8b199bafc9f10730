#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/import_summary.h"
#include "receiving/import/import_record.h"

// The texts of the import's notes: what a pass did, which records it refused
// and why, the lines no pass reads, and the write that failed.
namespace palvo {

// What one pass did: `read` counts the lines that carry the pass's tag.
using ImportPassCounts = ImportCounts;

std::string PassSummaryNote(const char* kind, const std::string& path,
                            const ImportPassCounts& counts, double seconds, bool completed);
// "PATH line N: WHAT".
std::string LineNote(const std::string& path, std::size_t line, const std::string& what);
// `write` is "insert into" or "update of".
std::string FailedWriteNote(const char* write, const char* table, std::size_t line);

std::string LongLineReason();
// A record whose line holds a zero byte, at `offset` (from 0), is refused:
// the byte is no text, and the bytes after it would be lost.
std::string ZeroByteReason(std::size_t offset);
// The line reaches `field` of the `fields` fields a record of the kind has
// no more: the missing fields read as blanks or 0.
std::string ShortLineReason(const char* tag, int field, int fields);
// A last line without a line end that lacks fields, as a business system
// leaves a file it died writing: the record is refused and the file kept.
std::string CutOffLineReason(const char* tag, int field);
// Why a line is skipped by every pass; empty for an empty line or a record
// of some kind.
std::string SkippedLineReason(std::string_view line);

// Why a vendor item or a customer item is refused; empty when it is not.
std::string VendorItemRefusal(const ImportRecord& r, bool code_taken);
std::string CustomerItemRefusal(const ImportRecord& r);

}  // namespace palvo
