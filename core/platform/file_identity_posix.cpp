#include <sys/stat.h>

#include "core/platform/file_identity.h"

namespace palvo {
namespace {

FileIdentity IdentityOfStatus(const struct stat& status) {
  return FileIdentity{
      static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
      static_cast<std::int64_t>(status.st_size),
      static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

}  // namespace

std::optional<FileIdentity> IdentityAt(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return IdentityOfStatus(status);
}

FileIdentity IdentityOf(std::FILE* file) {
  return IdentityOfDescriptor(fileno(file)).value_or(FileIdentity{});
}

std::optional<FileIdentity> IdentityOfDescriptor(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return std::nullopt;
  return IdentityOfStatus(status);
}

}  // namespace palvo
