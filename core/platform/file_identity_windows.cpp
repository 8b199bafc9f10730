#include <io.h>
#include <windows.h>

#include "core/platform/file_identity.h"
#include "core/platform/wide_text.h"

namespace palvo {
namespace {

// The run time's stat gives no file number here, so the identity comes from
// the file system itself.
std::optional<FileIdentity> IdentityOfHandle(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info)) return std::nullopt;
  auto join = [](DWORD high, DWORD low) {
    return static_cast<std::uint64_t>(high) << 32 | static_cast<std::uint64_t>(low);
  };
  return FileIdentity{info.dwVolumeSerialNumber, join(info.nFileIndexHigh, info.nFileIndexLow),
                      static_cast<std::int64_t>(join(info.nFileSizeHigh, info.nFileSizeLow)),
                      static_cast<std::int64_t>(join(info.ftLastWriteTime.dwHighDateTime,
                                                     info.ftLastWriteTime.dwLowDateTime))};
}

}  // namespace

std::optional<FileIdentity> IdentityAt(const std::string& path) {
  HANDLE handle = CreateFileW(WideFromUtf8(path).c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<FileIdentity> identity = IdentityOfHandle(handle);
  CloseHandle(handle);
  return identity;
}

FileIdentity IdentityOf(std::FILE* file) {
  return IdentityOfDescriptor(_fileno(file)).value_or(FileIdentity{});
}

std::optional<FileIdentity> IdentityOfDescriptor(int fd) {
  const intptr_t handle = _get_osfhandle(fd);
  if (handle == -1) return std::nullopt;
  return IdentityOfHandle(reinterpret_cast<HANDLE>(handle));
}

}  // namespace palvo
