#pragma once

#include <chrono>
#include <string>

#include "core/file_handle.h"

// The run lock of a store kept in a file: an exclusive advisory lock (flock)
// on "<store>.lock" beside the database file, held for the life of the
// object. The holder writes its process id and start time into the file, so
// a run that finds the lock taken can say who holds it and since when.
namespace palvo {

class StoreLockFile {
 public:
  enum class Result { kTaken, kHeld, kNoStore, kUnavailable };

  // Takes the lock of `store_path`, waiting up to `wait` for another holder.
  // kNoStore: there is no file at `store_path`, and no lock file is made
  // beside it (a mistyped path leaves nothing behind). kUnavailable: the
  // lock file cannot be created or locked; Problem() says why.
  Result Take(const std::string& store_path, std::chrono::milliseconds wait);
  // After kHeld: what the holder wrote ("process 1234, started 2026-...").
  const std::string& Holder() const { return holder_; }
  // After kUnavailable: the lock file and the system's reason.
  const std::string& Problem() const { return problem_; }
  void Release() { fd_.Reset(); }

  static std::string LockPath(const std::string& store_path) { return store_path + ".lock"; }

 private:
  UniqueFd fd_;
  std::string holder_;
  std::string problem_;
};

}  // namespace palvo

namespace palvo {

// How long a run waits for another run of the same store before it gives up.
inline constexpr std::chrono::seconds kRunLockWait{60};

// What a run that found its store taken says: which store, who holds it, how
// long this run waited, and that it changed nothing.
std::string StoreHeldNote(const std::string& store, const std::string& holder,
                          std::chrono::milliseconds waited);

// What a run says that had to wait for another run of its store before it
// could start: how long.
std::string WaitedForStoreNote(std::chrono::duration<double> waited);
// From this wait on, a run says how long it waited.
inline constexpr std::chrono::seconds kWaitWorthANote{1};

// What a run says that goes on without its store's run lock: which store,
// why the lock could not be had, and what that leaves open.
std::string UnlockedRunNote(const std::string& store, const std::string& reason);

}  // namespace palvo
