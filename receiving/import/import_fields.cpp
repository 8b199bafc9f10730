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

// The field cut to its width and trimmed on the right; the text is cut
// before it is trimmed, so leading blanks count against the width.
std::string CutField(std::string_view line, std::int16_t field, std::uint16_t width, bool present) {
  std::string text;
  if (!present || width == 0) return text;
  GetDelimitedField(line, field, kFieldSeparator, text);
  if (text.size() > width) text.resize(width);
  text.erase(text.find_last_not_of(kWhiteSpace) + 1);
  return text;
}

}  // namespace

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
