#include "core/store_lock_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#include "core/format.h"
#include "core/platform/file_descriptor.h"
#include "core/platform/file_identity.h"
#include "core/platform/file_lock.h"
#include "core/platform/local_time.h"
#include "core/platform/process.h"
#include "core/text.h"

namespace palvo {
namespace {

constexpr std::chrono::milliseconds kPoll{50};

// The local time with its offset, as the report file writes it.
std::string Now() {
  long offset = 0;
  const std::tm local = LocalTime(std::time(nullptr), offset);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &local);
  const long minutes = std::labs(offset) / 60;
  return Format("%s%c%02ld%02ld", stamp, offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
}

// What the holder wrote, as one line of a note: a run of control bytes (a
// NUL left by a write cut short, a line end) reads as one blank.
std::string ReadAll(int fd) {
  std::string text;
  char buffer[256];
  long n;
  std::int64_t at = 0;
  while ((n = ReadAt(fd, buffer, sizeof buffer, at)) > 0 && text.size() < 4096) {
    text.append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
  std::string line;
  for (char c : text) {
    const bool control = static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    if (!control) {
      line += c;
    } else if (!line.empty() && line.back() != ' ') {
      line += ' ';
    }
  }
  return std::string(Trim(line));
}

}  // namespace

StoreLockFile::Result StoreLockFile::Take(const std::string& store_path,
                                          std::chrono::milliseconds wait) {
  Release();
  holder_.clear();
  problem_.clear();
  if (!IdentityAt(store_path)) return Result::kNoStore;
  const std::string lock_path = LockPath(store_path);
  UniqueFd fd(OpenDescriptor(lock_path, OpenMode::kReadWrite));
  if (!fd) {
    problem_ = "the lock file " + lock_path + " cannot be created: " + std::strerror(errno);
    return Result::kUnavailable;
  }
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    const LockResult lock = TryLockExclusive(fd.get());
    if (lock == LockResult::kTaken) break;
    if (lock == LockResult::kFailed) {
      problem_ = "the lock file " + lock_path + " cannot be locked: " + std::strerror(errno);
      return Result::kUnavailable;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      holder_ = ReadAll(fd.get());
      if (holder_.empty()) holder_ = "a run that has not said when it started";
      return Result::kHeld;
    }
    std::this_thread::sleep_for(kPoll);
  }
  // Ours now: say who holds it. The file's content is only ever read for
  // that note, so a failed write costs nothing but the note (an empty file
  // names no holder). Written over the last holder's line and then cut to
  // its own length: emptying the file first would make the file system free
  // its block and write it out again at the close, a cost of every run.
  const std::string holder = Format("process %ld, started %s\n", ProcessId(), Now().c_str());
  const bool written =
      WriteAt(fd.get(), holder.data(), holder.size(), 0) == static_cast<long>(holder.size());
  [[maybe_unused]] const bool cut =
      TruncateFile(fd.get(), written ? static_cast<std::int64_t>(holder.size()) : 0);
  fd_ = std::move(fd);
  return Result::kTaken;
}

}  // namespace palvo

namespace palvo {

std::string WaitedForStoreNote(std::chrono::duration<double> waited) {
  return Format("this run waited %.1f s for another run of its store to end before it started",
                waited.count());
}

std::string StoreHeldNote(const std::string& store, const std::string& holder,
                          std::chrono::milliseconds waited) {
  // Joined, not formatted: the texts are whole whatever bytes they hold.
  return "another run holds the store " + store + " (" + holder + "); this run waited " +
         Format("%.1f", static_cast<double>(waited.count()) / 1000.0) +
         " s for it and changed nothing";
}

std::string UnlockedRunNote(const std::string& store, const std::string& reason) {
  return "this run goes on without the run lock of the store " + store + ": " + reason +
         "; another run may work on the store at the same time";
}

}  // namespace palvo
