#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/file_encoding.h"
#include "core/file_handle.h"
#include "core/platform/file_identity.h"

// The import file of a pass, read one line at a time into a fixed buffer and
// never held whole in memory.
namespace palvo {

// Room for 1023 characters and the terminating zero.
inline constexpr std::size_t kImportLineBufferSize = 1024;
using ImportLineBuffer = std::array<char, kImportLineBufferSize>;

enum class LineRead { kLine, kEnd, kFailed };

// How a line read ends.
enum class LineEnd {
  kLineFeed,    // its line feed was read with it
  kFileEnd,     // the last line, without a line feed
  kLongLine,    // the file's line goes on: its rest is the next line read
  kFullBuffer,  // the buffer is full and the line feed follows: the next
                // line read is the empty rest of this one
};

// Reads the next line like fgets: at most 1023 bytes, the rest of a longer
// line being the next line. A cut never splits a character of the file's
// `encoding` (UTF-8 when none is given): a character the buffer cannot hold
// whole starts the next line. The line feed and a carriage return directly
// before it are not part of the line; the last line needs no line feed.
// `line` points into `buffer`. On kFailed errno tells why.
LineRead ReadImportFileLine(std::FILE* file, ImportLineBuffer& buffer, std::string_view& line,
                            LineEnd* end = nullptr, FileEncoding* encoding = nullptr);

// The report of an import file that exists but cannot be opened or read.
std::string ImportFileFailureText(const std::string& path, int error_number);

class ImportFile {
 public:
  // Opens for reading. Returns 0, or the errno of the failure.
  int Open(const std::string& path);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }
  LineRead ReadLine(std::string_view& line, FileEncoding& encoding);
  // The identity of the file as it was opened.
  const FileIdentity& Identity() const { return identity_; }
  // The number in the file of the line last read, from 1; the rest of a
  // long line keeps the number of its start.
  std::size_t LineNumber() const { return line_number_; }
  // The bytes of that line before the line last read: 0, or for the rest
  // of a long line the bytes already read of it.
  std::size_t LineOffset() const { return line_offset_; }
  // True when the line last read is the start of a line longer than the
  // buffer.
  bool LineCut() const { return last_end_ == LineEnd::kLongLine; }
  // True when the line last read is the last of the file and has no line
  // feed.
  bool LineUnended() const { return last_end_ == LineEnd::kFileEnd; }

 private:
  FilePtr file_;
  FileIdentity identity_;
  ImportLineBuffer buffer_{};
  std::size_t line_number_ = 0;
  std::size_t line_offset_ = 0;
  std::size_t last_length_ = 0;  // of the line last read
  LineEnd last_end_ = LineEnd::kLineFeed;
};

}  // namespace palvo
