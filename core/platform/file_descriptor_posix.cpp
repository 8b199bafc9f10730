#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/platform/file_descriptor.h"

namespace palvo {

int OpenDescriptor(const std::string& path, OpenMode mode) {
  const int flags = mode == OpenMode::kAppend ? O_WRONLY | O_APPEND : O_RDWR;
  return ::open(path.c_str(), flags | O_CREAT | O_CLOEXEC, 0666);
}

int DuplicateDescriptor(int fd) { return fcntl(fd, F_DUPFD_CLOEXEC, 0); }

bool IsRegularFile(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

bool TruncateFile(int fd, std::int64_t length) {
  return ftruncate(fd, static_cast<off_t>(length)) == 0;
}

bool SyncFile(int fd) { return fsync(fd) == 0; }

long ReadAt(int fd, char* buffer, std::size_t size, std::int64_t offset) {
  for (;;) {
    const ssize_t n = pread(fd, buffer, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    return static_cast<long>(n);
  }
}

long WriteAt(int fd, const char* buffer, std::size_t size, std::int64_t offset) {
  for (;;) {
    const ssize_t n = pwrite(fd, buffer, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    return static_cast<long>(n);
  }
}

long WriteSome(int fd, const char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = ::write(fd, buffer, size);
    if (n < 0 && errno == EINTR) continue;
    return static_cast<long>(n);
  }
}

}  // namespace palvo
