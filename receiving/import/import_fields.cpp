#include "receiving/import/import_fields.h"

#include <cstdlib>

namespace palvo {
namespace {

constexpr const char* kWhiteSpace = " \t\n\v\f\r";

const char* PassTag(ImportTable table) {
  switch (table) {
    case eTabVendor:
      return "VND";
    case eTabItem:
      return "PRD";
    case eTabVendorItem:
      return "UPC";
    case eTabCustomer:
      return "CUS";
    case eTabCustomerItem:
      return "XRF";
  }
  return nullptr;
}

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no
// surrogates, nothing beyond U+10FFFF.
bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    if (lead < 0x80) {
      length = 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto byte = static_cast<unsigned char>(text[i + k]);
      if (k == 1 ? (byte < low || byte > high) : !IsContinuation(text[i + k])) return false;
    }
    i += length;
  }
  return true;
}

// The field cut to its width and trimmed on the right; the text is cut
// before it is trimmed, so leading blanks count against the width.
std::string CutField(std::string_view line, std::int16_t field, std::uint16_t width, bool present) {
  std::string text;
  if (!present || width == 0) return text;
  GetDelimitedField(line, field, kFieldSeparator, text);
  text.resize(CutPosition(text, width));
  text.erase(text.find_last_not_of(kWhiteSpace) + 1);
  return text;
}

}  // namespace

std::size_t CutPosition(std::string_view text, std::size_t width) {
  if (text.size() <= width) return text.size();
  if (!IsContinuation(text[width]) || !IsUtf8(text)) return width;
  std::size_t at = width;
  while (at > 0 && IsContinuation(text[at])) --at;
  return at;
}

bool MatchesPassTag(ImportTable table, std::string_view line) {
  const char* tag = PassTag(table);
  return tag != nullptr && line.size() > 4 && line.substr(0, 3) == tag;
}

Status GetDelimitedField(std::string_view line, int field, char separator, std::string& out) {
  std::size_t position = 0;
  for (int i = 0; i < field; ++i) {
    std::size_t found = line.find(separator, position);
    if (found == std::string_view::npos) {
      out.clear();
      return status::kMissingField;
    }
    position = found + 1;
  }
  std::size_t end = line.find(separator, position);
  out.assign(line.substr(position, end == std::string_view::npos ? end : end - position));
  return status::kOk;
}

void GetTextField(std::string_view line, std::int16_t field, std::uint16_t width, bool present,
                  std::string& out) {
  std::string text = CutField(line, field, width, present);
  text.erase(0, text.find_first_not_of(kWhiteSpace));
  out = text.empty() ? std::string(" ") : std::move(text);
}

void GetIntField(std::string_view line, std::int16_t field, std::uint16_t width, bool present,
                 std::int32_t& out) {
  out = std::atoi(CutField(line, field, width, present).c_str());
}

void GetRealField(std::string_view line, std::int16_t field, std::uint16_t width, bool present,
                  double& out) {
  out = std::atof(CutField(line, field, width, present).c_str());
}

}  // namespace palvo
