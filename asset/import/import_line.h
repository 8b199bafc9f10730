#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// The asset import file: one asset per line in fixed columns (counted from
// 0), read as a Windows text file.
namespace palvo::asset {

// The selector of an import pass.
enum AssetImportTable : std::uint8_t { eTabLocation = 1, eDepartment = 2, eTabMaster = 3 };

// Where one field of the line stands: its start column, its width, 'L' for
// a text or 'R' for a number, and whether the current pass reads it.
struct ColumnSpec {
  std::int16_t start = 0;
  std::int16_t width = 0;
  char align = ' ';
  bool present = false;
};

// The fields of a line, each with its place in the layout.
enum ImportField : std::size_t {
  kAssetNumber,
  kDeptNumber,
  kDeptDescr,
  kDescr,
  kLocationNumber,
  kLocationDescr,
  kModelNo,
  kSerialNo,
};
using AssetImportLayout = std::array<ColumnSpec, 12>;

// The descriptors that the pass reads; all others not present.
AssetImportLayout LayoutFor(AssetImportTable table);

// The fields of the current line. A field the layout does not read is empty
// or 0.
struct ImportLine {
  std::string asset_number;
  std::int32_t dept_number = 0;
  std::string dept_descr;
  std::string descr;
  std::int32_t location_number = 0;
  std::string location_descr;
  std::string model_no;
  std::string serial_no;
};

// Reads like fgets into a 500-byte buffer from a file opened as text on
// Windows: at most 499 characters, up to and including the next line feed,
// where a carriage return right before a line feed is part of the line end.
// The line feed is removed. Returns false at the end of the file or on a
// read error.
bool ReadTextLine(std::FILE* file, std::string& line);

// Takes the layout's fields from the line: text fields without trailing
// white space, number fields converted like atoi.
ImportLine ExtractFields(std::string_view line, const AssetImportLayout& layout);

}  // namespace palvo::asset
