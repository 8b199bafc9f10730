#include "asset/import/import_line.h"

#include <cctype>
#include <climits>
#include <cstdlib>

namespace palvo::asset {
namespace {

constexpr std::size_t kLineBuffer = 500;  // fgets buffer, terminating zero included

std::string_view Columns(std::string_view line, const ColumnSpec& column) {
  auto start = static_cast<std::size_t>(column.start);
  if (!column.present || start >= line.size()) return {};
  return line.substr(start, static_cast<std::size_t>(column.width));
}

std::string Text(std::string_view line, const ColumnSpec& column) {
  std::string_view text = Columns(line, column);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  return std::string(text);
}

// atoi: leading white space, an optional sign, the digits up to the first
// other character; no digits give 0.
std::int32_t Number(std::string_view line, const ColumnSpec& column) {
  std::string text(Columns(line, column));
  long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(value);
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

bool ReadTextLine(std::FILE* file, std::string& line) {
  line.clear();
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
  return !line.empty() && !std::ferror(file);
}

ImportLine ExtractFields(std::string_view line, const AssetImportLayout& layout) {
  ImportLine fields;
  fields.asset_number = Text(line, layout[kAssetNumber]);
  fields.dept_number = Number(line, layout[kDeptNumber]);
  fields.dept_descr = Text(line, layout[kDeptDescr]);
  fields.descr = Text(line, layout[kDescr]);
  fields.location_number = Number(line, layout[kLocationNumber]);
  fields.location_descr = Text(line, layout[kLocationDescr]);
  fields.model_no = Text(line, layout[kModelNo]);
  fields.serial_no = Text(line, layout[kSerialNo]);
  return fields;
}

}  // namespace palvo::asset
