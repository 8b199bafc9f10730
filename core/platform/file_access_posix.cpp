#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/platform/file_access.h"

namespace palvo {
namespace {

int Mode(Access access) { return access == Access::kRead ? R_OK : W_OK; }

}  // namespace

int FileAccessError(const std::string& file, Access access) {
  return ::access(file.c_str(), Mode(access)) == 0 ? 0 : errno;
}

// A folder is of use only when it may also be entered (X_OK).
int FolderAccessError(const std::string& folder, Access access) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return errno;
  if (!S_ISDIR(info.st_mode)) return ENOTDIR;
  return ::access(folder.c_str(), Mode(access) | X_OK) == 0 ? 0 : errno;
}

}  // namespace palvo
