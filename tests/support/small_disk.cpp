#include "tests/support/small_disk.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace palvo::testing {
namespace {

constexpr const char* kFiller = "filler";

// Mounts made by the tests stay in a namespace of this process's own and go
// with it. Done once a process.
bool InPrivateMountNamespace() {
  static const bool done =
      unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  return done;
}

std::size_t FreeBytes(const std::string& path) {
  struct statvfs info {};
  if (statvfs(path.c_str(), &info) != 0) return 0;
  return static_cast<std::size_t>(info.f_bavail) * info.f_frsize;
}

}  // namespace

SmallDisk::SmallDisk(std::size_t bytes) {
  if (!InPrivateMountNamespace()) {
    ADD_FAILURE() << "cannot make a mount namespace for a small disk: " << std::strerror(errno);
    return;
  }
  const std::string options = "size=" + std::to_string(bytes);
  if (mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, options.c_str()) != 0) {
    ADD_FAILURE() << "cannot mount a small disk on " << dir_.path() << ": " << std::strerror(errno);
    return;
  }
  mounted_ = true;
}

SmallDisk::~SmallDisk() {
  if (mounted_) umount2(dir_.path().c_str(), MNT_DETACH);
}

void SmallDisk::LeaveFree(std::size_t bytes) {
  const std::string path = File(kFiller);
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0) << std::strerror(errno);
  const std::vector<char> zeros(4096, '\0');
  for (std::size_t free = FreeBytes(dir_.path()); free > bytes; free = FreeBytes(dir_.path())) {
    const std::size_t chunk = std::min(zeros.size(), free - bytes);
    if (write(fd, zeros.data(), chunk) <= 0) break;
  }
  close(fd);
  EXPECT_LE(FreeBytes(dir_.path()), bytes);
}

void SmallDisk::MakeRoom() { unlink(File(kFiller).c_str()); }

}  // namespace palvo::testing
