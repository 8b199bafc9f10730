#include "receiving/export/export_file.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>

#include "core/platform/file_descriptor.h"
#include "core/platform/file_lock.h"

namespace palvo {
namespace {

// Records are gathered up to this size before they are handed to the file.
constexpr std::size_t kBufferSize = 64 * 1024;
constexpr std::chrono::milliseconds kLockPoll{50};

std::string Reason() { return std::strerror(errno); }

// Takes the exclusive lock of `fd`, waiting up to `wait` for another holder.
LockResult LockWithin(int fd, std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    const LockResult result = TryLockExclusive(fd);
    if (result != LockResult::kHeld || std::chrono::steady_clock::now() >= deadline) return result;
    std::this_thread::sleep_for(kLockPoll);
  }
}

}  // namespace

bool ExportFile::Open(const std::string& path, std::chrono::milliseconds lock_wait) {
  Release();
  path_ = path;
  error_.clear();
  UniqueFd fd(OpenDescriptor(path, OpenMode::kAppend));
  if (!fd) {
    error_ = Reason();
    return false;
  }
  regular_ = IsRegularFile(fd.get());
  if (regular_) {
    if (const LockResult lock = LockWithin(fd.get(), lock_wait); lock != LockResult::kTaken) {
      error_ = lock == LockResult::kHeld ? "another program holds its lock" : Reason();
      return false;
    }
    // The length once the lock is ours: a writer that held it has finished.
    const std::optional<FileIdentity> identity = IdentityOfDescriptor(fd.get());
    if (!identity) {
      error_ = Reason();
      return false;
    }
    identity_ = *identity;
    opened_length_ = identity->size;
  }
  fd_ = std::move(fd);
  open_ = true;
  return true;
}

bool ExportFile::Write(std::string_view record) {
  if (!open_) return false;
  buffer_.append(record);
  return buffer_.size() < kBufferSize || Flush();
}

bool ExportFile::Flush() {
  std::size_t done = 0;
  while (done < buffer_.size()) {
    const long n = WriteSome(fd_.get(), buffer_.data() + done, buffer_.size() - done);
    if (n <= 0) {
      error_ = n < 0 ? Reason() : "the file took no more bytes";
      buffer_.erase(0, done);
      // A short write is ours too: the file's new time of change must not
      // read as another program's later.
      if (done > 0) NoteModification();
      return false;
    }
    done += static_cast<std::size_t>(n);
    written_ += n;
  }
  buffer_.clear();
  NoteModification();
  return true;
}

void ExportFile::NoteModification() {
  if (!regular_) return;
  if (const std::optional<FileIdentity> now = IdentityOfDescriptor(fd_.get())) {
    identity_.modified = now->modified;
  }
}

bool ExportFile::Close() {
  if (!open_) return true;
  open_ = false;
  if (!Flush()) return false;
  if (regular_ && !SyncFile(fd_.get())) {
    error_ = Reason();
    return false;
  }
  return true;
}

bool ExportFile::Unchanged() const {
  if (!fd_ || !regular_) return false;
  const std::optional<FileIdentity> at_path = IdentityAt(path_);
  const std::optional<FileIdentity> held = IdentityOfDescriptor(fd_.get());
  return at_path && held && SameFile(*at_path, identity_) && SameFile(*held, identity_) &&
         held->size == opened_length_ + written_ && held->modified == identity_.modified;
}

ExportFile::CutResult ExportFile::CutBack() {
  buffer_.clear();  // never reaches the file
  CutResult result = CutResult::kNothingToCut;
  if (fd_ && regular_ && written_ > 0) {
    // Never extends a file: the cut happens only at exactly the length this
    // pass left, so a file that was emptied, replaced or appended to stays.
    if (!Unchanged()) {
      result = CutResult::kChangedByOther;
    } else if (TruncateFile(fd_.get(), opened_length_)) {
      result = CutResult::kCut;
    }
  }
  Release();
  return result;
}

void ExportFile::Release() {
  fd_.Reset();  // closing the descriptor gives up the lock
  open_ = false;
  regular_ = false;
  buffer_.clear();
  identity_ = FileIdentity{};
  opened_length_ = 0;
  written_ = 0;
}

}  // namespace palvo
