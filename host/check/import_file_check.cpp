#include "host/check/import_file_check.h"

#include <cstdio>

#include "core/file_handle.h"
#include "core/format.h"
#include "core/platform/file_stream.h"
#include "core/text.h"

namespace palvo::host {
namespace {

// Enough lines to show the character set a business system writes, read
// quickly whatever the size of the file.
constexpr std::size_t kSampleBytes = 64 * 1024;

// The first bytes of the file, cut after the last complete line when the
// file goes on; false when it cannot be read.
bool ReadStart(const std::string& path, std::string& start) {
  FilePtr file(OpenFile(path, "r"));
  if (!file) return false;
  start.resize(kSampleBytes + 1);
  start.resize(std::fread(start.data(), 1, start.size(), file.get()));
  if (std::ferror(file.get())) return false;
  if (start.size() > kSampleBytes) {
    const std::size_t last_line_end = start.rfind('\n', kSampleBytes - 1);
    start.resize(last_line_end == std::string::npos ? kSampleBytes : last_line_end + 1);
  }
  return true;
}

std::string Advice(const std::string& encoding) {
  return "set ForeAftFileEncoding to the character set the business system writes (now " +
         encoding + ")";
}

}  // namespace

void CheckImportFileEncoding(const std::string& import_file, FileEncoding& encoding,
                             CheckList& list) {
  const char* name = "import file";
  std::string start;
  if (import_file.empty() || !ReadStart(import_file, start)) return;
  if (start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF")) {
    list.Warn(name, import_file +
                        " starts with a UTF-16 byte-order mark: the file cannot be UTF-16; have "
                        "it written in UTF-8 or in the character set ForeAftFileEncoding names (" +
                        encoding.Name() + ")");
    return;
  }
  if (start.empty()) {
    list.Pass(name, import_file + " is empty");
    return;
  }
  int lines = 0;
  for (std::size_t at = 0; at < start.size(); ++lines) {
    std::size_t end = start.find('\n', at);
    if (end == std::string::npos) end = start.size();
    std::string line = start.substr(at, end - at);
    at = end + 1;
    const int number = lines + 1;
    if (encoding.IsUtf8()) {
      if (!IsUtf8(line)) {
        list.Warn(name, import_file + ": line " + std::to_string(number) +
                            " is not valid UTF-8 (the file is probably in a Windows code page, "
                            "such as windows-1252): Fore stores such text unconverted where the "
                            "store takes it, and fails with -8 where it refuses it (MariaDB, "
                            "MySQL); " +
                            Advice(encoding.Name()));
        return;
      }
      continue;
    }
    if (const Conversion converted = encoding.ToUtf8(line); !converted.ok) {
      const std::string byte =
          converted.bad_offset < line.size()
              ? Format(" (0x%02X)", static_cast<unsigned char>(line[converted.bad_offset]))
              : "";
      list.Warn(name, import_file + ": line " + std::to_string(number) + ", byte " +
                          std::to_string(converted.bad_offset + 1) + byte + " is not valid " +
                          encoding.Name() + ": Fore refuses the records that hold such bytes; " +
                          Advice(encoding.Name()));
      return;
    }
  }
  list.Pass(name, import_file + ": " +
                      (lines == 1 ? std::string("its line reads")
                                  : "the first " + std::to_string(lines) + " lines read") +
                      " as " + encoding.Name());
}

}  // namespace palvo::host
