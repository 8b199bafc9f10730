#include <unistd.h>

#include <cerrno>

#include "core/platform/file_stream.h"

namespace palvo {

std::FILE* OpenFile(const std::string& path, const char* mode) {
  // "e": close on exec.
  return std::fopen(path.c_str(), (std::string(mode) + "e").c_str());
}

int RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0 ? 0 : errno; }

bool RenameFile(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace palvo
