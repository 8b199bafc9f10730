#include "core/store_lock_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <thread>

#include "core/format.h"
#include "core/text.h"

namespace palvo {
namespace {

constexpr std::chrono::milliseconds kPoll{50};

// The local time with its offset, as the report file writes it.
std::string Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[40];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S%z", &local);
  return stamp;
}

std::string ReadAll(int fd) {
  std::string text;
  char buffer[256];
  ssize_t n;
  off_t at = 0;
  while ((n = pread(fd, buffer, sizeof buffer, at)) > 0 && text.size() < 4096) {
    text.append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
  return std::string(TrimRight(text));
}

}  // namespace

StoreLockFile::Result StoreLockFile::Take(const std::string& store_path,
                                          std::chrono::milliseconds wait) {
  Release();
  holder_.clear();
  UniqueFd fd(::open(LockPath(store_path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
  if (!fd) return Result::kUnavailable;
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) return Result::kUnavailable;
    if (std::chrono::steady_clock::now() >= deadline) {
      holder_ = ReadAll(fd.get());
      if (holder_.empty()) holder_ = "a run that has not said when it started";
      return Result::kHeld;
    }
    std::this_thread::sleep_for(kPoll);
  }
  // Ours now: say who holds it. The file's content is only ever read for
  // that note, so a failed write costs nothing but the note.
  const std::string holder =
      Format("process %ld, started %s\n", static_cast<long>(getpid()), Now().c_str());
  if (ftruncate(fd.get(), 0) == 0) {
    [[maybe_unused]] const ssize_t written = pwrite(fd.get(), holder.data(), holder.size(), 0);
  }
  fd_ = std::move(fd);
  return Result::kTaken;
}

}  // namespace palvo

namespace palvo {

std::string StoreHeldNote(const std::string& store, const std::string& holder,
                          std::chrono::milliseconds waited) {
  return Format(
      "another run holds the store %s (%s); this run waited %.1f s for it and changed "
      "nothing",
      store.c_str(), holder.c_str(), static_cast<double>(waited.count()) / 1000.0);
}

}  // namespace palvo
