#include "receiving/import/file_identity.h"

namespace palvo {

bool operator==(const FileIdentity& a, const FileIdentity& b) {
  return a.device == b.device && a.inode == b.inode && a.size == b.size &&
         a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
}

namespace {

FileIdentity FromStatus(const struct stat& status) {
  return FileIdentity{status.st_dev, status.st_ino, status.st_size, status.st_mtim};
}

}  // namespace

std::optional<FileIdentity> IdentityAt(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return FromStatus(status);
}

FileIdentity IdentityOf(std::FILE* file) {
  struct stat status {};
  if (::fstat(fileno(file), &status) != 0) return FileIdentity{};
  return FromStatus(status);
}

}  // namespace palvo
