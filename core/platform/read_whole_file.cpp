#include <cstdio>
#include <string>

#include "core/file_handle.h"
#include "core/platform/file_stream.h"

namespace palvo {

bool ReadWholeFile(const std::string& path, std::string& content) {
  FilePtr file(OpenFile(path, "r"));
  if (!file) return false;
  content.clear();
  char chunk[4096];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0;) {
    content.append(chunk, got);
  }
  return !std::ferror(file.get());
}

}  // namespace palvo
