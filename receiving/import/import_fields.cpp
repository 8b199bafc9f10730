#include "receiving/import/import_fields.h"

#include <algorithm>
#include <cstdlib>

#include "core/text.h"
#include "receiving/import/import_kind.h"

namespace palvo {
namespace {

// The field cut to its width in file bytes; `start` is its offset in the
// line. The text is cut before it is trimmed, so leading blanks count
// against the width.
std::string CutField(std::string_view line, std::int16_t field, std::uint16_t width, bool present,
                     FileEncoding& encoding, std::size_t& start) {
  std::string text;
  start = 0;
  if (!present || width == 0) return text;
  GetDelimitedField(line, field, kFieldSeparator, text, encoding, &start);
  text.resize(encoding.CutPosition(text, width));
  return text;
}

}  // namespace

std::size_t CutPosition(std::string_view text, std::size_t width) {
  return Utf8CutPosition(text, width);
}

bool MatchesPassTag(ImportTable table, std::string_view line) {
  const ImportKind* kind = KindOf(table);
  return kind != nullptr && line.size() > 4 && line.substr(0, 3) == kind->tag;
}

Status GetDelimitedField(std::string_view line, int field, char separator, std::string& out,
                         FileEncoding& encoding, std::size_t* start) {
  std::size_t position = 0;
  for (int i = 0; i < field; ++i) {
    std::size_t found = encoding.FindCharacter(line, separator, position);
    if (found == std::string_view::npos) {
      out.clear();
      return status::kMissingField;
    }
    position = found + 1;
  }
  if (start != nullptr) *start = position;
  std::size_t end = encoding.FindCharacter(line, separator, position);
  out.assign(line.substr(position, end == std::string_view::npos ? end : end - position));
  return status::kOk;
}

int FirstMissingField(const ImportLayout& layout, std::string_view line, FileEncoding& encoding) {
  // Fields 0 to the number of separators are there; a separator is a
  // character of the file's set, not a trail byte of another.
  int reached = 0;
  for (std::size_t at = encoding.FindCharacter(line, kFieldSeparator, 0);
       at != std::string_view::npos; at = encoding.FindCharacter(line, kFieldSeparator, at + 1)) {
    ++reached;
  }
  int first = -1;
  for (const FieldSpec& spec : layout.Entries()) {
    if (spec.present && spec.width != 0 && spec.field > reached &&
        (first < 0 || spec.field < first)) {
      first = spec.field;
    }
  }
  return first;
}

int LastLayoutField(const ImportLayout& layout) {
  int last = 0;
  for (const FieldSpec& spec : layout.Entries()) {
    if (spec.present && spec.field > last) last = spec.field;
  }
  return last;
}

Status GetDelimitedField(std::string_view line, int field, char separator, std::string& out) {
  FileEncoding utf8;
  return GetDelimitedField(line, field, separator, out, utf8);
}

Conversion GetTextField(std::string_view line, std::int16_t field, std::uint16_t width,
                        bool present, std::string& out, FileEncoding& encoding) {
  std::size_t start = 0;
  std::string cut = CutField(line, field, width, present, encoding, start);
  // Converted before it is trimmed, so the offset counts from the field's
  // start; white space is the same bytes in the file and in UTF-8.
  Conversion conversion = encoding.ToUtf8(cut);
  if (!conversion.ok) {
    conversion.bad_offset += start;
    return conversion;
  }
  const std::string_view text = Trim(cut);
  out = text.empty() ? std::string(" ") : std::string(text);
  return conversion;
}

void GetIntField(std::string_view line, std::int16_t field, std::uint16_t width, bool present,
                 std::int32_t& out, FileEncoding& encoding) {
  std::size_t start = 0;
  out = std::atoi(CutField(line, field, width, present, encoding, start).c_str());
}

void GetRealField(std::string_view line, std::int16_t field, std::uint16_t width, bool present,
                  double& out, FileEncoding& encoding) {
  std::size_t start = 0;
  out = std::atof(CutField(line, field, width, present, encoding, start).c_str());
}

}  // namespace palvo
