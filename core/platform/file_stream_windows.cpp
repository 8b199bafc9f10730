#include <windows.h>

#include <cerrno>
#include <cstdio>

#include "core/platform/file_stream.h"
#include "core/platform/wide_text.h"

namespace palvo {

std::FILE* OpenFile(const std::string& path, const char* mode) {
  // Without "b" the run time turns "\n" into "\r\n" and stops reading at a
  // Ctrl-Z byte.
  const std::wstring wide_mode = WideFromUtf8(std::string(mode) + "b");
  return _wfopen(WideFromUtf8(path).c_str(), wide_mode.c_str());
}

int RemoveFile(const std::string& path) {
  return _wremove(WideFromUtf8(path).c_str()) == 0 ? 0 : errno;
}

bool RenameFile(const std::string& from, const std::string& to) {
  return MoveFileExW(WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING) != 0;
}

}  // namespace palvo
