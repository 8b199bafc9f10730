// The pending record kept beside the export file ("<export file>.pending")
// by a pass whose marking had an outcome that could not be read; the next
// pass reads it back.
//
// Input: the record file's bytes as they stand.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_file.h"
#include "receiving/export/pending_export.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace palvo;
  using namespace palvo::fuzz;
  static ScratchFile found("export.txt.pending");
  static ScratchFile saved("saved.pending");
  found.Write(data, size);
  const std::optional<PendingExport> pending = PendingExport::Load(found.Path());
  if (!pending) return 0;
  if (kCheckPendingRange) {
    Require(pending->offset >= 0 && pending->length >= 0 &&
                pending->offset <= std::numeric_limits<std::int64_t>::max() - pending->length,
            "a pending record names a place in a file: offset and length from 0, their sum a size");
  }
  Require(pending->Save(saved.Path()), "a pending record can be kept");
  const std::optional<PendingExport> again = PendingExport::Load(saved.Path());
  Require(again.has_value(), "a pending record kept reads back");
  Require(again->offset == pending->offset && again->length == pending->length &&
              again->device == pending->device && again->inode == pending->inode &&
              again->headers == pending->headers,
          "a pending record kept reads back the same");
  return 0;
}
