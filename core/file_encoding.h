#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "core/platform/charset_converter.h"

// The character set of the business system's import and export files (the
// ForeAftFileEncoding setting) and the conversions between it and the UTF-8
// text of the data stores.
//
// Field widths are counted in bytes of the file. On import, cut a field to
// its width first (CutPosition) and convert it afterwards; on export, convert
// a text first and pad it to its width afterwards (FitToWidth, or printf's
// "%-20s", which also counts bytes).
//
// Only character sets that write every ASCII character as that one byte and
// never switch between sets within a text are accepted: the files' tags,
// separators, numbers and line ends must read the same in every one of them.
namespace palvo {

// The outcome of one conversion. When it fails, nothing is converted and
// `bad_offset` is the offset (from 0, in bytes of the input) of the first
// byte that cannot be converted, or of the start of a character that the
// input ends in the middle of.
struct Conversion {
  bool ok = true;
  std::size_t bad_offset = 0;
};

class FileEncoding {
 public:
  // UTF-8: texts pass unchanged.
  FileEncoding() = default;
  FileEncoding(FileEncoding&&) noexcept = default;
  FileEncoding& operator=(FileEncoding&&) noexcept = default;
  FileEncoding(const FileEncoding&) = delete;
  FileEncoding& operator=(const FileEncoding&) = delete;

  // Takes the character set named by a setting value: empty, "UTF-8" or
  // "utf8" (letter case aside) for UTF-8, otherwise an iconv name such as
  // "windows-1252", "ISO-8859-1" or "CP850" (on Windows, a name of one of
  // the system's code pages in the same form). False, with `error` holding a
  // report that names the value, when the value names no character set the
  // files can be in; the encoding is then left as it was.
  bool Open(std::string_view setting, std::string& error);

  // True for UTF-8, where the conversions change nothing and cost nothing:
  // the text is then taken as it is, without any check.
  bool IsUtf8() const { return !decoder_; }
  // The character set as the setting names it; "UTF-8" for the default.
  const std::string& Name() const { return name_; }

  // Import: file bytes to UTF-8, in place. On failure `text` is unchanged.
  Conversion ToUtf8(std::string& text);
  // Export: UTF-8 to file bytes, in place. A character that has no form in
  // the file's character set, or text that is not UTF-8, fails. On failure
  // `text` is unchanged.
  Conversion FromUtf8(std::string& text);

  // Where file bytes are cut to `width` bytes: after `width` bytes, except
  // that a cut which would split a character of the file's character set
  // moves back to the start of that character.
  std::size_t CutPosition(std::string_view file_bytes, std::size_t width);
  // Cuts file bytes to `width` as CutPosition does, then pads them with
  // blanks on the right to exactly `width` bytes.
  void FitToWidth(std::string& file_bytes, std::size_t width);

 private:
  std::string name_ = "UTF-8";
  CharsetConverter decoder_;  // file bytes to UTF-8; none for UTF-8 files
  CharsetConverter encoder_;  // UTF-8 to file bytes
  bool single_byte_ = true;
};

}  // namespace palvo
