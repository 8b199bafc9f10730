#include "asset/import/import_line.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <iterator>

namespace palvo::asset {
namespace {

constexpr std::size_t kLineBuffer = 500;  // fgets buffer, terminating zero included

// The column's bytes, cut to its width where the file's character set
// allows; UTF-8 text is cut after the width, as it always was.
std::string_view Columns(std::string_view line, const ColumnSpec& column, FileEncoding& encoding) {
  auto start = static_cast<std::size_t>(column.start);
  if (!column.present || start >= line.size()) return {};
  const std::string_view rest = line.substr(start);
  const auto width = static_cast<std::size_t>(column.width);
  return rest.substr(0, encoding.IsUtf8() ? width : encoding.CutPosition(rest, width));
}

// Trimmed on the right before it is converted: white space is the same
// bytes in the file and in UTF-8, and the offset of a byte that does not
// convert still counts from the column's start.
std::string Text(std::string_view line, const ColumnSpec& column, FileEncoding& encoding,
                 Conversion& first) {
  std::string_view text = Columns(line, column, encoding);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  std::string converted(text);
  Conversion conversion = encoding.ToUtf8(converted);
  if (conversion.ok) return converted;
  conversion.bad_offset += static_cast<std::size_t>(column.start);
  if (first.ok || conversion.bad_offset < first.bad_offset) first = conversion;
  return {};
}

// atoi: leading white space, an optional sign, the digits up to the first
// other character; no digits give 0. The digits are ASCII in every
// character set the files can be in: nothing to convert.
std::int32_t Number(std::string_view line, const ColumnSpec& column, FileEncoding& encoding) {
  std::string text(Columns(line, column, encoding));
  long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

// The bytes at the end of a line cut at the buffer's size that begin a
// character of the file's set without completing it. The stream is left
// where it was.
std::size_t CutCharacterLength(std::FILE* file, const std::string& line, FileEncoding& encoding) {
  const int next = std::getc(file);
  if (next == EOF) return 0;
  std::ungetc(next, file);
  const std::string bytes = line + static_cast<char>(next);
  return line.size() - encoding.CutPosition(bytes, line.size());
}

}  // namespace

AssetImportLayout LayoutFor(AssetImportTable table) {
  AssetImportLayout layout{};
  auto set = [&](ImportField field, std::int16_t start, std::int16_t width, char align) {
    layout[field] = ColumnSpec{start, width, align, true};
  };
  switch (table) {
    case eTabLocation:
      set(kLocationNumber, 107, 4, 'R');
      set(kLocationDescr, 111, 30, 'L');
      break;
    case eDepartment:
      set(kDeptNumber, 12, 5, 'R');
      set(kDeptDescr, 17, 30, 'L');
      break;
    case eTabMaster:
      set(kAssetNumber, 0, 12, 'L');
      set(kDeptNumber, 12, 5, 'R');
      set(kLocationNumber, 107, 4, 'R');
      set(kDescr, 47, 60, 'L');
      set(kModelNo, 141, 30, 'L');
      set(kSerialNo, 171, 25, 'L');
      break;
  }
  return layout;
}

bool ReadTextLine(std::FILE* file, std::string& line, FileEncoding* encoding, bool* cut,
                  bool* unended) {
  line.clear();
  if (cut != nullptr) *cut = false;
  if (unended != nullptr) *unended = false;
  int c = 0;
  while (line.size() < kLineBuffer - 1 && (c = std::getc(file)) != EOF) {
    if (c == '\r') {
      int next = std::getc(file);
      if (next == '\n') {
        c = '\n';
      } else if (next != EOF) {
        std::ungetc(next, file);
      }
    }
    if (c == '\n') return true;  // the line feed is not kept
    line.push_back(static_cast<char>(c));
  }
  if (unended != nullptr) *unended = c == EOF;
  if (line.size() == kLineBuffer - 1) {
    if (cut != nullptr) *cut = true;
    // Where the stream cannot step back, the line stays as it was read.
    if (encoding != nullptr && !encoding->IsUtf8()) {
      const std::size_t incomplete = CutCharacterLength(file, line, *encoding);
      if (incomplete > 0 && std::fseek(file, -static_cast<long>(incomplete), SEEK_CUR) == 0) {
        line.resize(line.size() - incomplete);
      }
    }
  }
  return !line.empty() && !std::ferror(file);
}

int FirstMissingField(std::string_view line, const AssetImportLayout& layout) {
  int first = -1;
  for (std::size_t field = 0; field < layout.size(); ++field) {
    const ColumnSpec& column = layout[field];
    if (!column.present || static_cast<std::size_t>(column.start) < line.size()) continue;
    if (first < 0 || column.start < layout[static_cast<std::size_t>(first)].start) {
      first = static_cast<int>(field);
    }
  }
  return first;
}

const char* FieldName(int field) {
  static constexpr const char* kNames[] = {
      "the asset number", "the department number", "the department description",
      "the description",  "the location number",   "the location description",
      "the model number", "the serial number",
  };
  if (field < 0 || static_cast<std::size_t>(field) >= std::size(kNames)) return "a field";
  return kNames[field];
}

ImportLine ExtractFields(std::string_view line, const AssetImportLayout& layout,
                         FileEncoding& encoding, Conversion& conversion) {
  conversion = Conversion{};
  ImportLine fields;
  fields.asset_number = Text(line, layout[kAssetNumber], encoding, conversion);
  fields.dept_number = Number(line, layout[kDeptNumber], encoding);
  fields.dept_descr = Text(line, layout[kDeptDescr], encoding, conversion);
  fields.descr = Text(line, layout[kDescr], encoding, conversion);
  fields.location_number = Number(line, layout[kLocationNumber], encoding);
  fields.location_descr = Text(line, layout[kLocationDescr], encoding, conversion);
  fields.model_no = Text(line, layout[kModelNo], encoding, conversion);
  fields.serial_no = Text(line, layout[kSerialNo], encoding, conversion);
  return fields;
}

}  // namespace palvo::asset
