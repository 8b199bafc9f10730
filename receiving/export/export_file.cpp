#include "receiving/export/export_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace palvo {
namespace {

// Records are gathered up to this size before they are handed to the file.
constexpr std::size_t kBufferSize = 64 * 1024;
constexpr std::chrono::milliseconds kLockPoll{50};

std::string Reason() { return std::strerror(errno); }

// Takes the exclusive lock of `fd`, waiting up to `wait` for another holder.
bool LockWithin(int fd, std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kLockPoll);
  }
  return true;
}

}  // namespace

bool ExportFile::Open(const std::string& path, std::chrono::milliseconds lock_wait) {
  Release();
  path_ = path;
  error_.clear();
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
  if (!fd) {
    error_ = Reason();
    return false;
  }
  struct stat info {};
  if (fstat(fd.get(), &info) != 0) {
    error_ = Reason();
    return false;
  }
  regular_ = S_ISREG(info.st_mode);
  if (regular_) {
    if (!LockWithin(fd.get(), lock_wait)) {
      error_ = errno == EWOULDBLOCK ? "another program holds its lock" : Reason();
      return false;
    }
    // The length once the lock is ours: a writer that held it has finished.
    if (fstat(fd.get(), &info) != 0) {
      error_ = Reason();
      return false;
    }
    device_ = info.st_dev;
    inode_ = info.st_ino;
    opened_length_ = info.st_size;
    modified_ = info.st_mtim;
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
    const ssize_t n = ::write(fd_.get(), buffer_.data() + done, buffer_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = n < 0 ? Reason() : "the file took no more bytes";
      buffer_.erase(0, done);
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
  struct stat info {};
  if (regular_ && fstat(fd_.get(), &info) == 0) modified_ = info.st_mtim;
}

bool ExportFile::Close() {
  if (!open_) return true;
  open_ = false;
  if (!Flush()) return false;
  if (regular_ && fsync(fd_.get()) != 0) {
    error_ = Reason();
    return false;
  }
  return true;
}

bool ExportFile::Unchanged() const {
  if (!fd_ || !regular_) return false;
  struct stat at_path {};
  struct stat held {};
  if (stat(path_.c_str(), &at_path) != 0 || fstat(fd_.get(), &held) != 0) return false;
  return at_path.st_dev == device_ && at_path.st_ino == inode_ && held.st_dev == device_ &&
         held.st_ino == inode_ && held.st_size == opened_length_ + written_ &&
         held.st_mtim.tv_sec == modified_.tv_sec && held.st_mtim.tv_nsec == modified_.tv_nsec;
}

bool ExportFile::CutEarlierRecords(dev_t device, ino_t inode, off_t offset, off_t length) {
  if (!open_ || !regular_ || written_ != 0 || !buffer_.empty()) return false;
  struct stat info {};
  if (device != device_ || inode != inode_ || fstat(fd_.get(), &info) != 0 ||
      info.st_size != offset + length || offset < 0 || length <= 0) {
    return false;
  }
  if (ftruncate(fd_.get(), offset) != 0) return false;
  opened_length_ = offset;
  NoteModification();
  return true;
}

ExportFile::CutResult ExportFile::CutBack() {
  buffer_.clear();  // never reaches the file
  CutResult result = CutResult::kNothingToCut;
  if (fd_ && regular_ && written_ > 0) {
    // Never extends a file: the cut happens only at exactly the length this
    // pass left, so a file that was emptied, replaced or appended to stays.
    if (!Unchanged()) {
      result = CutResult::kChangedByOther;
    } else if (ftruncate(fd_.get(), opened_length_) == 0) {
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
  opened_length_ = 0;
  written_ = 0;
}

}  // namespace palvo
