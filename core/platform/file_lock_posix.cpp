#include <sys/file.h>

#include <cerrno>

#include "core/platform/file_lock.h"

namespace palvo {

LockResult TryLockExclusive(int fd) {
  for (;;) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return LockResult::kTaken;
    if (errno == EINTR) continue;
    return errno == EWOULDBLOCK ? LockResult::kHeld : LockResult::kFailed;
  }
}

}  // namespace palvo
