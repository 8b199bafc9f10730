#pragma once

#include <sys/types.h>
#include <time.h>

#include <chrono>
#include <string>
#include <string_view>

#include "core/file_handle.h"

// The receiving export file: opened for appending (created when missing) and
// held under an exclusive advisory lock for the whole pass, written one whole
// record per call, and cut back to its length at opening when the pass that
// wrote to it does not complete, but only while no other program changed it.
namespace palvo {

class ExportFile {
 public:
  // How long Open waits for another holder of the file's lock.
  static constexpr std::chrono::seconds kLockWait{30};

  ExportFile() = default;
  ~ExportFile() = default;  // closes without cutting back; never throws
  ExportFile(const ExportFile&) = delete;
  ExportFile& operator=(const ExportFile&) = delete;

  // False when the file cannot be opened or its lock is not free within
  // `lock_wait` (nothing is then held); Error() then says why.
  bool Open(const std::string& path, std::chrono::milliseconds lock_wait = kLockWait);
  bool IsOpen() const { return open_; }
  // Takes one whole record. False when the file does not take it.
  bool Write(std::string_view record);
  // Writes what is still buffered and syncs it. False when the file did not
  // take every record (a full disk may show only here): the records are then
  // not on disk. The lock is held until Release.
  bool Close();
  // What failed in the last Open, Write or Close, with the system's reason.
  const std::string& Error() const { return error_; }

  enum class CutResult { kCut, kNothingToCut, kChangedByOther };
  // Drops this pass's records: what is buffered, and what reached the file
  // when the file is still the one opened and its length is exactly its
  // length at Open plus what this pass wrote. A file that another program
  // changed meanwhile is left as it is. Ends the hold on the file.
  CutResult CutBack();
  // Ends the pass's hold on the file: after this it can no longer be cut.
  void Release();

  // Where this pass's records begin and how many bytes reached the file.
  off_t OpenedLength() const { return opened_length_; }
  off_t WrittenLength() const { return written_; }
  dev_t Device() const { return device_; }
  ino_t Inode() const { return inode_; }
  // Cuts an earlier pass's records off the open file: only when it is still
  // that file (device, inode) and ends exactly with those `length` bytes from
  // `offset`. True when cut.
  bool CutEarlierRecords(dev_t device, ino_t inode, off_t offset, off_t length);
  // Whether the file at the path is still the one this pass opened, at the
  // length and with the time of change its last write left.
  bool Unchanged() const;

 private:
  bool Flush();
  void NoteModification();

  UniqueFd fd_;
  bool open_ = false;
  bool regular_ = false;
  std::string path_;
  std::string buffer_;
  std::string error_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  off_t opened_length_ = 0;
  off_t written_ = 0;            // bytes of this pass that reached the file
  struct timespec modified_ {};  // the file's time of change after this pass's last write
};

}  // namespace palvo
