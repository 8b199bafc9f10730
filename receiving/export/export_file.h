#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/file_handle.h"
#include "core/platform/file_identity.h"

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
  std::int64_t OpenedLength() const { return opened_length_; }
  std::int64_t WrittenLength() const { return written_; }
  // Which file it is (volume and file number; size and time as at Open).
  const FileIdentity& Identity() const { return identity_; }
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
  // The file opened; `modified` is its time of change after this pass's
  // last write.
  FileIdentity identity_;
  std::int64_t opened_length_ = 0;
  std::int64_t written_ = 0;  // bytes of this pass that reached the file
};

}  // namespace palvo
