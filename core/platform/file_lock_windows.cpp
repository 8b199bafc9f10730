#include <io.h>
#include <windows.h>

#include <cerrno>

#include "core/platform/file_lock.h"

namespace palvo {

// Windows locks bar reads and writes of the bytes they cover, so the lock
// covers one byte far beyond any content: the file itself stays readable and
// writable, and only another lock of that byte waits.
LockResult TryLockExclusive(int fd) {
  const intptr_t handle = _get_osfhandle(fd);
  if (handle == -1) {
    errno = EBADF;
    return LockResult::kFailed;
  }
  OVERLAPPED at{};
  at.Offset = 0xFFFFFFFE;
  at.OffsetHigh = 0x7FFFFFFF;
  if (LockFileEx(reinterpret_cast<HANDLE>(handle),
                 LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
    return LockResult::kTaken;
  }
  if (GetLastError() == ERROR_LOCK_VIOLATION) return LockResult::kHeld;
  errno = EIO;
  return LockResult::kFailed;
}

}  // namespace palvo
