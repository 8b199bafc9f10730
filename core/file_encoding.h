#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
// In some of them (CP932, GB18030, Big5) the second byte of a character may
// still be an ASCII byte: a separator is found by character (FindCharacter).
//
// A text converts only when converting it back gives the same text: the
// one-way mappings of a character set (CP932 writes "¥" as the byte of "\",
// and drops the tag characters U+E0000 to U+E007F) would otherwise change
// or lose text without a word.
namespace palvo {

// The outcome of one conversion. When it fails, nothing is converted and
// `bad_offset` is the offset (from 0, in bytes of the input) of the first
// byte that cannot be converted, or of the start of a character that the
// input ends in the middle of. `one_way` tells that the text does convert,
// but the character at `bad_offset` (`bad_length` bytes of the input) does
// not convert back to itself.
struct Conversion {
  bool ok = true;
  std::size_t bad_offset = 0;
  bool one_way = false;
  std::size_t bad_length = 0;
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

  // Import: file bytes to UTF-8, in place. Bytes that do not read, or that
  // read as a character the set writes back as other bytes, fail. On failure
  // `text` is unchanged.
  Conversion ToUtf8(std::string& text);
  // Export: UTF-8 to file bytes, in place. A character that has no form of
  // its own in the file's character set (none, or one that reads back as
  // another character or as nothing), or text that is not UTF-8, fails. On
  // failure `text` is unchanged.
  Conversion FromUtf8(std::string& text);

  // Where the ASCII character `ascii` next stands in `file_bytes` as a
  // character of its own, at `from` (the start of a character) or after;
  // npos when it does not. A byte of that value inside a character of
  // several bytes ("ポ" is 83 7C in CP932) is not it. A byte that starts no
  // character the set can read is passed over as one byte.
  std::size_t FindCharacter(std::string_view file_bytes, char ascii, std::size_t from);

  // Where file bytes are cut to `width` bytes: after `width` bytes, except
  // that a cut which would split a character of the file's character set
  // moves back to the start of that character.
  std::size_t CutPosition(std::string_view file_bytes, std::size_t width);
  // Cuts file bytes to `width` as CutPosition does, then pads them with
  // blanks on the right to exactly `width` bytes.
  void FitToWidth(std::string& file_bytes, std::size_t width);

 private:
  // The bytes of the character that starts at `at` in `file_bytes`; 1 for a
  // byte that starts no character that reads.
  std::size_t CharacterLength(std::string_view file_bytes, std::size_t at);
  // Where converting `utf8` back to file bytes first differs from the
  // `file_bytes` it was read from.
  Conversion FirstOneWayRead(std::string_view file_bytes, std::string_view utf8);
  // Where the UTF-8 text `utf8` first converts to file bytes that do not
  // read back as itself.
  Conversion FirstOneWayWrite(std::string_view utf8);

  std::string name_ = "UTF-8";
  CharsetConverter decoder_;  // file bytes to UTF-8; none for UTF-8 files
  CharsetConverter encoder_;  // UTF-8 to file bytes
  bool single_byte_ = true;
  // For sets of several bytes: the bytes that begin a character longer than
  // one byte, and, by lead byte and the byte after it (256 entries for each
  // lead byte), the length of the character the two begin: 0 until first
  // asked, kLonger when the bytes after them decide.
  std::array<bool, 256> lead_bytes_{};
  std::vector<std::uint8_t> pair_lengths_;
};

}  // namespace palvo
