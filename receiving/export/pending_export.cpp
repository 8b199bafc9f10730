/*
 * Turns a pass's record into labelled text and back. Save writes the four numbers and then the
 * header ids, and Load reads them in that same order, so both must change together. Load fills the
 * record it returns only after its checks pass.
 */
#include "receiving/export/pending_export.h"

#include <cstdio>
#include <limits>
#include <sstream>

#include "core/file_handle.h"
#include "core/platform/file_descriptor.h"
#include "core/platform/file_stream.h"

namespace palvo {

bool PendingExport::Save(const std::string& path) const {
  std::ostringstream text;
  text << "offset " << offset << "\nlength " << length << "\ndevice " << device << "\ninode "
       << inode << "\nheaders";
  for (const std::int32_t id : headers) text << ' ' << id;
  text << '\n';
  const std::string content = text.str();
  UniqueFd fd(OpenDescriptor(path, OpenMode::kReadWrite));
  // Truncating first keeps the tail of a longer earlier record from being read as more ids; a
  // short write or failed sync also gives false.
  return fd && TruncateFile(fd.get(), 0) &&
         WriteAt(fd.get(), content.data(), content.size(), 0) ==
             static_cast<long>(content.size()) &&
         SyncFile(fd.get());
}

std::optional<PendingExport> PendingExport::Load(const std::string& path) {
  // Opened by its UTF-8 path, as every file is (a file stream would take it
  // in the narrow code page on Windows).
  std::string content;
  if (!ReadWholeFile(path, content)) return std::nullopt;
  std::istringstream in(content);
  PendingExport pending;
  std::string word;
  long long offset = 0, length = 0;
  unsigned long long device = 0, inode = 0;
  if (!(in >> word >> offset) || word != "offset" || !(in >> word >> length) || word != "length" ||
      !(in >> word >> device) || word != "device" || !(in >> word >> inode) || word != "inode" ||
      !(in >> word) || word != "headers") {
    return std::nullopt;
  }
  std::int32_t id;
  while (in >> id) {
    if (id <= 0) return std::nullopt;
    pending.headers.push_back(id);
  }
  // The loop also ends at a stray word, which leaves the stream short of its end.
  if (!in.eof() || pending.headers.empty()) return std::nullopt;
  // Subtracting avoids overflow in offset + length: with length 100, the largest offset accepted
  // is the maximum less 100.
  if (offset < 0 || length <= 0 || offset > std::numeric_limits<long long>::max() - length) {
    return std::nullopt;
  }
  pending.offset = offset;
  pending.length = length;
  pending.device = device;
  pending.inode = inode;
  return pending;
}

}  // namespace palvo
