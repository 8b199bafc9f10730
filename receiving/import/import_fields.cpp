#include "receiving/import/import_fields.h"

#include <cstdlib>

#include "core/text.h"
#include "receiving/import/import_kind.h"

namespace palvo {
namespace {

// The field cut to its width and trimmed on the right; the text is cut
// before it is trimmed, so leading blanks count against the width.
std::string CutField(std::string_view line, std::int16_t field, std::uint16_t width, bool present) {
  std::string text;
  if (!present || width == 0) return text;
  GetDelimitedField(line, field, kFieldSeparator, text);
  return std::string(TrimRight(std::string_view(text).substr(0, CutPosition(text, width))));
}

}  // namespace

std::size_t CutPosition(std::string_view text, std::size_t width) {
  return Utf8CutPosition(text, width);
}

bool MatchesPassTag(ImportTable table, std::string_view line) {
  const ImportKind* kind = KindOf(table);
  return kind != nullptr && line.size() > 4 && line.substr(0, 3) == kind->tag;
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
  const std::string cut = CutField(line, field, width, present);
  const std::string_view text = Trim(cut);
  out = text.empty() ? std::string(" ") : std::string(text);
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
