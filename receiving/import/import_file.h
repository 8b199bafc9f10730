#pragma once

#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The import file of a pass, read one line at a time into a fixed buffer and
// never held whole in memory.
namespace palvo {

// Room for 1023 characters and the terminating zero.
inline constexpr std::size_t kImportLineBufferSize = 1024;
using ImportLineBuffer = std::array<char, kImportLineBufferSize>;

enum class LineRead { kLine, kEnd, kFailed };

// Reads the next line like fgets: at most 1023 characters, the rest of a
// longer line being the next line. The line feed and a carriage return
// directly before it are not part of the line; the last line needs no line
// feed. `line` points into `buffer`. On kFailed errno tells why.
LineRead ReadImportFileLine(std::FILE* file, ImportLineBuffer& buffer, std::string_view& line);

// What tells one file from another at the same path: a file that was
// replaced or rewritten differs in one of these.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
};
bool operator==(const FileIdentity& a, const FileIdentity& b);
// The identity of the file now at `path`; nullopt when there is none.
std::optional<FileIdentity> IdentityAt(const std::string& path);

// The report of an import file that exists but cannot be opened or read.
std::string ImportFileFailureText(const std::string& path, int error_number);

class ImportFile {
 public:
  // Opens for reading. Returns 0, or the errno of the failure.
  int Open(const std::string& path);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }
  LineRead ReadLine(std::string_view& line);
  // The identity of the file as it was opened.
  const FileIdentity& Identity() const { return identity_; }

 private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
  FileIdentity identity_;
  ImportLineBuffer buffer_{};
};

}  // namespace palvo
