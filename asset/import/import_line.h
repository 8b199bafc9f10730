#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/file_encoding.h"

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
// read error. With an `encoding` of several bytes per character, a cut at
// 499 bytes never splits a character: the one cut goes whole to the next
// line. `cut`, when given, tells whether the line was cut there, its rest
// being the next line read.
// `unended`, when given, tells whether the line is the last of the file
// and has no line feed.
bool ReadTextLine(std::FILE* file, std::string& line, FileEncoding* encoding = nullptr,
                  bool* cut = nullptr, bool* unended = nullptr);

// The field of the layout that starts first among those the line does not
// reach (it ends before the field's start column); -1 when it reaches
// them all. The fields it does not reach read as empty or 0.
int FirstMissingField(std::string_view line, const AssetImportLayout& layout);
// "the asset number", "the location description", ...
const char* FieldName(int field);

// Takes the layout's fields from the line, cut to their widths in bytes of
// the file: text fields without trailing white space and converted to
// UTF-8, number fields converted like atoi. Of the text fields that do not
// convert, the one first in the line is returned in `conversion`, its
// `bad_offset` counted from the start of the line; the line must then not
// be applied.
ImportLine ExtractFields(std::string_view line, const AssetImportLayout& layout,
                         FileEncoding& encoding, Conversion& conversion);

}  // namespace palvo::asset
