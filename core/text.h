#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text helpers shared by both plug-ins: white space, letter case and UTF-8.
namespace palvo {

inline constexpr const char* kWhiteSpace = " \t\n\v\f\r";

// The text without white space at either end, or at the right only.
std::string_view Trim(std::string_view text);
std::string_view TrimRight(std::string_view text);

// Compares ASCII letters without regard to case.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
std::string ToLower(std::string_view text);

// The text on one line: each line break in it (CR LF, LF or CR) becomes one
// blank. A report line (a box or a note) is one line, whatever text of a
// driver it carries.
std::string OnOneLine(std::string_view text);

// True for a UTF-8 continuation byte (10xxxxxx).
inline bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The length of the UTF-8 character whose lead byte this is; 0 for a byte
// that starts none.
std::size_t Utf8Length(unsigned char lead);

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no
// surrogates, nothing beyond U+10FFFF.
bool IsUtf8(std::string_view text);
// Where the first character that is not well-formed UTF-8 starts; npos
// when there is none.
std::size_t InvalidUtf8Offset(std::string_view text);

// Where a text is cut to `width` bytes: after `width` bytes, except that a
// cut which would split a character of UTF-8 text moves back to the start of
// that character. A split character would be a text the store refuses (or
// keeps broken), and the record could then never be imported.
std::size_t Utf8CutPosition(std::string_view text, std::size_t width);

// Appends the UTF-8 form of a code point.
void AppendUtf8(char32_t code, std::string& out);

}  // namespace palvo
