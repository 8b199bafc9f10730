#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A one-way conversion between a character set and UTF-8: iconv here, the
// system's code pages on Windows.
namespace palvo {

class CharsetConverter {
 public:
  CharsetConverter() = default;
  ~CharsetConverter();
  CharsetConverter(CharsetConverter&& other) noexcept;
  CharsetConverter& operator=(CharsetConverter&& other) noexcept;
  CharsetConverter(const CharsetConverter&) = delete;
  CharsetConverter& operator=(const CharsetConverter&) = delete;

  // Converts from the character set `from` to `to`, one of them "UTF-8",
  // the other named as iconv names it ("windows-1252", "ISO-8859-1",
  // "CP850"). False when this system cannot convert between them.
  bool Open(const std::string& to, const std::string& from);
  explicit operator bool() const { return handle_ != nullptr; }

  // Converts `in` whole, from the initial state, into `out`. Returns 0, or
  // EILSEQ for a byte (a character) that cannot be converted, or EINVAL for a
  // character cut off at the end, with `stop` the offset in `in` where the
  // conversion stopped.
  int Convert(std::string_view in, std::string& out, std::size_t& stop) const;

 private:
  void Close() noexcept;

  void* handle_ = nullptr;
};

}  // namespace palvo
