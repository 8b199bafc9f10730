#include "core/registry.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/file_handle.h"
#include "core/platform/file_stream.h"
#include "core/text.h"

namespace palvo {
namespace {

// Reads the whole file. Returns 0 or the errno of the failure.
int ReadWholeFile(const std::string& path, std::string& bytes, mode_t& mode) {
  FilePtr file(OpenFile(path, "r"));
  if (!file) return errno;
  struct stat info {};
  if (fstat(fileno(file.get()), &info) != 0) return errno;
  mode = static_cast<mode_t>(info.st_mode & 07777);
  char chunk[8192];
  for (;;) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
    bytes.append(chunk, got);
    if (got < sizeof chunk) return std::ferror(file.get()) ? (errno != 0 ? errno : EIO) : 0;
  }
}

// UTF-16LE without its byte-order mark to UTF-8. False when not decodable.
bool Utf16LeToUtf8(std::string_view bytes, std::string& out) {
  if (bytes.size() % 2 != 0) return false;
  auto unit = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
  };
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    std::uint32_t code = unit(i);
    if (code >= 0xDC00 && code <= 0xDFFF) return false;
    if (code >= 0xD800 && code <= 0xDBFF) {
      if (i + 2 >= bytes.size()) return false;
      std::uint32_t low = unit(i + 2);
      if (low < 0xDC00 || low > 0xDFFF) return false;
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    }
    AppendUtf8(static_cast<char32_t>(code), out);
  }
  return true;
}

// The file's text as UTF-8 without a byte-order mark. False when not decodable.
bool DecodeText(const std::string& bytes, std::string& text) {
  if (bytes.starts_with("\xFF\xFE")) {
    if (!Utf16LeToUtf8(std::string_view(bytes).substr(2), text)) return false;
  } else {
    text = bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes;
    if (!IsUtf8(text)) return false;
  }
  // A zero character cannot be part of any line of the format.
  return text.find('\0') == std::string::npos;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Reads a quoted string starting at text[pos] == '"'. On success returns the
// unescaped text and sets `pos` past the closing quote.
std::optional<std::string> ReadQuoted(std::string_view text, std::size_t& pos) {
  std::string out;
  for (std::size_t i = pos + 1; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      pos = i + 1;
      return out;
    }
    if (c == '\\' && i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == '"')) {
      c = text[++i];
    }
    out.push_back(c);
  }
  return std::nullopt;
}

// One value line: its name and, for a string value, its text. `data` is
// empty for a deletion or a value of another type. The continuation lines
// of a long hex value hold only hex bytes and never parse as a value line.
struct ValueLine {
  std::string name;
  std::optional<std::string> data;
};

std::optional<ValueLine> ParseValueLine(std::string_view line) {
  ValueLine value;
  std::size_t pos = 0;
  if (line.starts_with('@')) {
    pos = 1;  // the key's default value, whose name is empty
  } else if (line.starts_with('"')) {
    std::optional<std::string> name = ReadQuoted(line, pos);
    if (!name) return std::nullopt;
    value.name = std::move(*name);
  } else {
    return std::nullopt;
  }
  std::string_view rest = Trim(line.substr(pos));
  if (!rest.starts_with('=')) return std::nullopt;
  rest = Trim(rest.substr(1));
  if (rest.starts_with('"')) {
    std::size_t end = 0;
    value.data = ReadQuoted(rest, end);
    if (!value.data || !Trim(rest.substr(end)).empty()) return std::nullopt;
  } else if (rest == "-") {
    // Deleted value.
  } else if (rest.find(':') == std::string_view::npos) {
    return std::nullopt;  // neither a string, a deletion nor a typed value
  }
  return value;
}

// True when deleting key `deleted` removes `key`, i.e. it is the key itself
// or one of its parents.
bool DeletionRemoves(std::string_view deleted, std::string_view key) {
  if (EqualsIgnoringCase(deleted, key)) return true;
  return key.size() > deleted.size() && key[deleted.size()] == '\\' &&
         EqualsIgnoringCase(key.substr(0, deleted.size()), deleted);
}

}  // namespace

int RegistryKey::Open(const std::string& file, std::string_view key_path) {
  values_.clear();
  std::string bytes;
  if (int error = ReadWholeFile(file, bytes, file_mode_); error != 0) return error;
  std::string text;
  if (!DecodeText(bytes, text)) return EINVAL;
  std::vector<std::string_view> lines = SplitLines(text);
  if (lines.empty()) return EINVAL;
  std::string_view header = Trim(lines.front());
  if (header != "Windows Registry Editor Version 5.00" && header != "REGEDIT4") return EINVAL;

  bool found = false;
  bool in_key = false;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::string_view line = Trim(lines[i]);
    if (line.empty() || line.starts_with(';')) continue;
    if (line.starts_with('[')) {
      in_key = false;
      if (!line.ends_with(']')) continue;
      std::string_view name = line.substr(1, line.size() - 2);
      if (name.starts_with('-')) {
        if (DeletionRemoves(name.substr(1), key_path)) {
          found = false;
          values_.clear();
        }
      } else if (EqualsIgnoringCase(name, key_path)) {
        found = true;
        in_key = true;
      }
      continue;
    }
    std::optional<ValueLine> value = ParseValueLine(line);
    if (!value || !in_key) continue;
    if (value->data) {
      values_[ToLower(value->name)] = std::move(*value->data);
    } else {
      values_.erase(ToLower(value->name));
    }
  }
  if (!found) {
    values_.clear();
    return ENOENT;
  }
  return 0;
}

int RegistryKey::QueryString(std::string_view name, std::size_t buffer_size,
                             std::string& out) const {
  auto it = values_.find(ToLower(name));
  if (it == values_.end()) return ENOENT;
  if (it->second.size() >= buffer_size) return ERANGE;
  out = it->second;
  return 0;
}

}  // namespace palvo
