#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>

#include "core/platform/file_descriptor.h"
#include "core/platform/wide_text.h"

namespace palvo {

int OpenDescriptor(const std::string& path, OpenMode mode) {
  // _O_BINARY: no line-end translation; _O_NOINHERIT: not handed on.
  const int flags = (mode == OpenMode::kAppend ? _O_WRONLY | _O_APPEND : _O_RDWR) | _O_CREAT |
                    _O_BINARY | _O_NOINHERIT;
  int fd = -1;
  if (_wsopen_s(&fd, WideFromUtf8(path).c_str(), flags, _SH_DENYNO, _S_IREAD | _S_IWRITE) != 0) {
    return -1;
  }
  return fd;
}

int DuplicateDescriptor(int fd) { return _dup(fd); }

bool IsRegularFile(int fd) {
  const intptr_t handle = _get_osfhandle(fd);
  return handle != -1 && GetFileType(reinterpret_cast<HANDLE>(handle)) == FILE_TYPE_DISK;
}

bool TruncateFile(int fd, std::int64_t length) { return _chsize_s(fd, length) == 0; }

bool SyncFile(int fd) { return _commit(fd) == 0; }

long ReadAt(int fd, char* buffer, std::size_t size, std::int64_t offset) {
  if (_lseeki64(fd, offset, SEEK_SET) < 0) return -1;
  return _read(fd, buffer, static_cast<unsigned>(size));
}

long WriteAt(int fd, const char* buffer, std::size_t size, std::int64_t offset) {
  if (_lseeki64(fd, offset, SEEK_SET) < 0) return -1;
  return _write(fd, buffer, static_cast<unsigned>(size));
}

long WriteSome(int fd, const char* buffer, std::size_t size) {
  return _write(fd, buffer, static_cast<unsigned>(size));
}

}  // namespace palvo
