#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// The receiving export file: opened for appending (created when missing),
// written one whole record per call, and cut back to its length at opening
// when the pass that wrote to it does not complete.
namespace palvo {

class ExportFile {
 public:
  ExportFile() = default;
  ~ExportFile();  // closes without cutting back; never throws
  ExportFile(const ExportFile&) = delete;
  ExportFile& operator=(const ExportFile&) = delete;

  // False when the file cannot be opened (nothing is then held).
  bool Open(const std::string& path);
  bool IsOpen() const { return stream_ != nullptr; }
  // Hands one record to the stream with one call.
  bool Write(std::string_view record);
  // Flushes and closes. False when the file did not take every record (a
  // full disk shows only here): the records are then not on disk.
  bool Close();
  // Closes the file if it is still open and cuts it back to the length it
  // had at Open, dropping this pass's records. A file that is not a regular
  // file is left as it is.
  void CutBack();
  // Ends the pass's hold on the file: after this it can no longer be cut.
  void Release();

 private:
  std::FILE* stream_ = nullptr;
  int cut_descriptor_ = -1;  // kept after Close so a failed marking can still cut back
  std::int64_t opened_length_ = 0;
};

}  // namespace palvo
