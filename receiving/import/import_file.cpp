#include "receiving/import/import_file.h"

#include <cerrno>
#include <cstring>

#include "core/platform/file_stream.h"
#include "core/text.h"

namespace palvo {
namespace {

// The bytes fgets read into a buffer filled with line feeds before: a line
// that holds a zero byte must not end there. What was read holds a line
// feed only as its last byte, followed by the terminating zero; without
// one, the terminating zero stands right before the first line feed of the
// fill.
std::size_t ReadLength(const ImportLineBuffer& buffer) {
  const auto* begin = buffer.data();
  const auto* found = static_cast<const char*>(std::memchr(begin, '\n', buffer.size()));
  if (found == nullptr) return buffer.size() - 1;
  const auto at = static_cast<std::size_t>(found - begin);
  if (at + 1 < buffer.size() && buffer[at + 1] == '\0') return at + 1;
  return at - 1;
}

// The bytes at the end of `text` that begin a UTF-8 character without
// completing it: a lead byte and fewer continuation bytes than it needs.
// Whatever follows in the file, such a lead byte left at the end of a cut
// would be a broken character.
std::size_t IncompleteCharacterLength(std::string_view text) {
  for (std::size_t back = 1; back <= 4 && back <= text.size(); ++back) {
    const auto byte = static_cast<unsigned char>(text[text.size() - back]);
    if (IsUtf8Continuation(static_cast<char>(byte))) continue;
    std::size_t needed = 0;
    if (byte >= 0xC2 && byte <= 0xDF) {
      needed = 2;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      needed = 3;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      needed = 4;
    }
    return needed > back ? back : 0;
  }
  return 0;
}

// The bytes at the end of a full buffer that begin a character of the
// file's character set without completing it. The byte after the buffer is
// still in the stream.
std::size_t CutCharacterLength(std::FILE* file, std::string_view text, FileEncoding* encoding) {
  if (encoding == nullptr || encoding->IsUtf8()) return IncompleteCharacterLength(text);
  const int next = std::getc(file);
  if (next == EOF) return 0;
  std::ungetc(next, file);
  std::string bytes(text);
  bytes.push_back(static_cast<char>(next));
  return text.size() - encoding->CutPosition(bytes, text.size());
}

// What follows a full buffer: the line feed, the end of the file, or more of
// the line. The byte looked at stays in the stream.
LineEnd EndAfterFullBuffer(std::FILE* file) {
  const int next = std::getc(file);
  if (next == EOF) return LineEnd::kFileEnd;
  std::ungetc(next, file);
  return next == '\n' ? LineEnd::kFullBuffer : LineEnd::kLongLine;
}

}  // namespace

LineRead ReadImportFileLine(std::FILE* file, ImportLineBuffer& buffer, std::string_view& line,
                            LineEnd* end, FileEncoding* encoding) {
  buffer.fill('\n');
  if (std::fgets(buffer.data(), static_cast<int>(buffer.size()), file) == nullptr) {
    return std::ferror(file) ? LineRead::kFailed : LineRead::kEnd;
  }
  std::size_t length = ReadLength(buffer);
  LineEnd how = LineEnd::kFileEnd;
  if (length > 0 && buffer[length - 1] == '\n') {
    how = LineEnd::kLineFeed;
    --length;
    if (length > 0 && buffer[length - 1] == '\r') --length;
  } else if (length == buffer.size() - 1 && buffer[length - 1] == '\r') {
    // The buffer filled up just before a line feed: the carriage return
    // still belongs to the line end, and the line feed is consumed with it.
    int next = std::getc(file);
    if (next == '\n') {
      how = LineEnd::kLineFeed;
      --length;
    } else if (next != EOF) {
      how = LineEnd::kLongLine;
      std::ungetc(next, file);
    }
  } else if (length == buffer.size() - 1) {
    how = EndAfterFullBuffer(file);
    // A character cut by the buffer goes whole to the next line. Where the
    // stream cannot step back, the line stays as it was read.
    const std::size_t incomplete =
        how == LineEnd::kLongLine ? CutCharacterLength(file, {buffer.data(), length}, encoding) : 0;
    if (incomplete > 0 && std::fseek(file, -static_cast<long>(incomplete), SEEK_CUR) == 0) {
      length -= incomplete;
    }
  }
  if (end != nullptr) *end = how;
  line = std::string_view(buffer.data(), length);
  return LineRead::kLine;
}

std::string ImportFileFailureText(const std::string& path, int error_number) {
  return "Could not read import file " + path + ": " + std::strerror(error_number) + " (errno " +
         std::to_string(error_number) + ")";
}

int ImportFile::Open(const std::string& path) {
  Close();
  identity_ = FileIdentity{};
  line_number_ = 0;
  line_offset_ = 0;
  last_length_ = 0;
  last_end_ = LineEnd::kLineFeed;
  std::FILE* file = OpenFile(path, "r");
  if (file == nullptr) return errno != 0 ? errno : EIO;
  file_.reset(file);
  identity_ = IdentityOf(file);
  return 0;
}

void ImportFile::Close() { file_.reset(); }

LineRead ImportFile::ReadLine(std::string_view& line, FileEncoding& encoding) {
  if (!file_) return LineRead::kEnd;
  const bool continues = last_end_ == LineEnd::kLongLine || last_end_ == LineEnd::kFullBuffer;
  LineEnd end = LineEnd::kFileEnd;
  const LineRead read = ReadImportFileLine(file_.get(), buffer_, line, &end, &encoding);
  if (read != LineRead::kLine) return read;
  if (continues) {
    line_offset_ += last_length_;
  } else {
    ++line_number_;
    line_offset_ = 0;
  }
  last_length_ = line.size();
  last_end_ = end;
  return read;
}

}  // namespace palvo
