#include <windows.h>

#include <cerrno>

#include "core/platform/file_access.h"
#include "core/platform/wide_text.h"

// Windows decides access by the file's access list when it is opened; what
// can be told beforehand, as the run time's _waccess tells it, is whether
// the file is there and whether it is marked read-only.
namespace palvo {
namespace {

// The attributes of `path`, or the errno why there are none.
int Attributes(const std::string& path, DWORD& attributes) {
  attributes = GetFileAttributesW(WideFromUtf8(path).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) return 0;
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
      return EACCES;
    default:
      return EIO;
  }
}

}  // namespace

int FileAccessError(const std::string& file, Access access) {
  DWORD attributes = 0;
  if (const int error = Attributes(file, attributes); error != 0) return error;
  const bool read_only =
      (attributes & FILE_ATTRIBUTE_READONLY) != 0 && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  return access == Access::kWrite && read_only ? EACCES : 0;
}

// The read-only mark of a folder does not keep files from being made in it.
int FolderAccessError(const std::string& folder, Access) {
  DWORD attributes = 0;
  if (const int error = Attributes(folder, attributes); error != 0) return error;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? 0 : ENOTDIR;
}

}  // namespace palvo
