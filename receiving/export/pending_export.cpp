#include "receiving/export/pending_export.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "core/file_handle.h"

namespace palvo {

bool PendingExport::Save(const std::string& path) const {
  std::ostringstream text;
  text << "offset " << offset << "\nlength " << length << "\ndevice " << device << "\ninode "
       << inode << "\nheaders";
  for (const std::int32_t id : headers) text << ' ' << id;
  text << '\n';
  const std::string content = text.str();
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  return fd &&
         ::write(fd.get(), content.data(), content.size()) ==
             static_cast<ssize_t>(content.size()) &&
         fsync(fd.get()) == 0;
}

std::optional<PendingExport> PendingExport::Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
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
  while (in >> id) pending.headers.push_back(id);
  if (!in.eof()) return std::nullopt;
  pending.offset = static_cast<off_t>(offset);
  pending.length = static_cast<off_t>(length);
  pending.device = static_cast<dev_t>(device);
  pending.inode = static_cast<ino_t>(inode);
  return pending;
}

}  // namespace palvo
