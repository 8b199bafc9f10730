#include <windows.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include "core/platform/charset_converter.h"

// Windows has no iconv: the conversions go through the system's code pages,
// found from the names iconv gives them.
namespace palvo {
namespace {

struct Direction {
  UINT code_page;  // the character set that is not UTF-8
  bool to_utf8;    // code page to UTF-8 (import), or UTF-8 to code page (export)
};

// "windows-1252", "CP850", "IBM437", "ISO-8859-15", "latin1", "Shift_JIS" ...
// as a code page; 0 when the name names none.
UINT CodePageOf(const std::string& name) {
  std::string key;
  for (char c : name) {
    if (c != '-' && c != '_' && c != ' ') {
      key.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
  }
  auto number_after = [&](const std::string& prefix) -> UINT {
    if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0) return 0;
    const std::string digits = key.substr(prefix.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    return static_cast<UINT>(std::strtoul(digits.c_str(), nullptr, 10));
  };
  struct Named {
    const char* key;
    UINT code_page;
  };
  static constexpr Named kNamed[] = {
      {"UTF8", CP_UTF8}, {"LATIN1", 28591},    {"ASCII", 20127}, {"USASCII", 20127},
      {"SHIFTJIS", 932}, {"SJIS", 932},        {"EUCJP", 20932}, {"GBK", 936},
      {"GB2312", 936},   {"BIG5", 950},        {"EUCKR", 51949}, {"KOI8R", 20866},
      {"KOI8U", 21866},  {"MACINTOSH", 10000},
  };
  for (const Named& named : kNamed) {
    if (key == named.key) return named.code_page;
  }
  if (const UINT part = number_after("ISO8859"); part != 0) {
    return part >= 1 && part <= 16 && part != 12 ? 28590 + part : 0;
  }
  for (const char* prefix : {"WINDOWS", "CP", "IBM"}) {
    if (const UINT number = number_after(prefix); number != 0) return number;
  }
  return 0;
}

// The length of the UTF-8 character that `lead` begins (1 for a stray byte).
std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

// `text` as UTF-16 read in code page `code_page`; false when a byte does
// not read.
bool ToWide(UINT code_page, std::string_view text, std::wstring& wide) {
  if (text.empty()) {
    wide.clear();
    return true;
  }
  DWORD flags = MB_ERR_INVALID_CHARS;
  int size =
      MultiByteToWideChar(code_page, flags, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (size == 0 && GetLastError() == ERROR_INVALID_FLAGS) {
    flags = 0;  // code pages that take no flags
    size = MultiByteToWideChar(code_page, flags, text.data(), static_cast<int>(text.size()),
                               nullptr, 0);
  }
  if (size == 0) return false;
  wide.assign(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(code_page, flags, text.data(), static_cast<int>(text.size()), wide.data(),
                      size);
  return true;
}

// UTF-16 written in code page `code_page`; false when a character has no
// form there (a best fit or the default character would change the text).
bool FromWide(UINT code_page, std::wstring_view wide, std::string& text) {
  if (wide.empty()) {
    text.clear();
    return true;
  }
  const bool utf8 = code_page == CP_UTF8;
  DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  BOOL used_default = FALSE;
  BOOL* defaulted = utf8 ? nullptr : &used_default;
  int size = WideCharToMultiByte(code_page, flags, wide.data(), static_cast<int>(wide.size()),
                                 nullptr, 0, nullptr, defaulted);
  if (size == 0 && GetLastError() == ERROR_INVALID_FLAGS) {
    flags = 0;
    size = WideCharToMultiByte(code_page, flags, wide.data(), static_cast<int>(wide.size()),
                               nullptr, 0, nullptr, defaulted);
  }
  if (size == 0 || used_default) return false;
  text.assign(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(code_page, flags, wide.data(), static_cast<int>(wide.size()), text.data(),
                      size, nullptr, defaulted);
  return !used_default;
}

// The Windows code pages (874, 1250 to 1258) leave a few bytes undefined,
// and the system reads and writes those as the C1 control characters of
// the same number; iconv, rightly, refuses them. So do the conversions here.
bool HasUndefinedBytes(UINT code_page, std::wstring_view wide) {
  if (code_page != 874 && (code_page < 1250 || code_page > 1258)) return false;
  for (wchar_t c : wide) {
    if (c >= 0x80 && c <= 0x9F) return true;
  }
  return false;
}

bool ConvertAll(const Direction& direction, std::string_view in, std::string& out) {
  std::wstring wide;
  if (direction.to_utf8) {
    return ToWide(direction.code_page, in, wide) && !HasUndefinedBytes(direction.code_page, wide) &&
           FromWide(CP_UTF8, wide, out);
  }
  return ToWide(CP_UTF8, in, wide) && !HasUndefinedBytes(direction.code_page, wide) &&
         FromWide(direction.code_page, wide, out);
}

}  // namespace

CharsetConverter::~CharsetConverter() { Close(); }

CharsetConverter::CharsetConverter(CharsetConverter&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)) {}

CharsetConverter& CharsetConverter::operator=(CharsetConverter&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

void CharsetConverter::Close() noexcept {
  delete static_cast<Direction*>(handle_);
  handle_ = nullptr;
}

bool CharsetConverter::Open(const std::string& to, const std::string& from) {
  Close();
  const UINT to_page = CodePageOf(to);
  const UINT from_page = CodePageOf(from);
  if (to_page == 0 || from_page == 0 || (to_page != CP_UTF8 && from_page != CP_UTF8)) return false;
  const bool to_utf8 = to_page == CP_UTF8;
  const UINT code_page = to_utf8 ? from_page : to_page;
  if (!IsValidCodePage(code_page)) return false;
  handle_ = new Direction{code_page, to_utf8};
  return true;
}

int CharsetConverter::Convert(std::string_view in, std::string& out, std::size_t& stop) const {
  const Direction& direction = *static_cast<const Direction*>(handle_);
  if (ConvertAll(direction, in, out)) return 0;
  // Something does not convert: find the first character that does not,
  // one character at a time, as iconv would have stopped there.
  const UINT source = direction.to_utf8 ? direction.code_page : CP_UTF8;
  std::string piece;
  for (std::size_t at = 0; at < in.size();) {
    const auto lead = static_cast<unsigned char>(in[at]);
    std::size_t length = 1;
    if (source == CP_UTF8) {
      length = Utf8Length(lead);
    } else if (IsDBCSLeadByteEx(source, lead)) {
      length = 2;
    }
    stop = at;
    if (at + length > in.size()) return EINVAL;
    if (!ConvertAll(direction, in.substr(at, length), piece)) return EILSEQ;
    at += length;
  }
  stop = 0;
  return EILSEQ;
}

}  // namespace palvo
