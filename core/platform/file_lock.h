#pragma once

// An exclusive lock on an open file, which other processes that ask for it
// respect; it ends when the descriptor is closed.
namespace palvo {

enum class LockResult {
  kTaken,   // the lock is ours
  kHeld,    // another holder has it
  kFailed,  // the file cannot be locked; errno tells why
};

// Takes the lock without waiting.
LockResult TryLockExclusive(int fd);

}  // namespace palvo
