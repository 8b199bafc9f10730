#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "asset/store/asset_records.h"
#include "core/file_encoding.h"
#include "core/unwritable_text.h"

namespace palvo::asset {

// The blanks of columns 226-235, which take what earlier fields hold beyond
// their widths.
struct SpareColumns {};

using AssetExportValue =
    std::variant<std::string masterexport04dao::*, std::int32_t masterexport04dao::*,
                 OptionalDateTime masterexport04dao::*, SpareColumns>;

// One field of the export record, in the order they stand: a text
// left-aligned with blanks, a number zero-padded on the left, or the scan
// date as YYYYMMDD (8 blanks for none).
struct AssetExportField {
  const char* column;  // the query's result column; "" for the spare blanks
  AssetExportValue value;
  std::uint16_t width;
};

std::span<const AssetExportField> AssetExportFields();

// The 245 bytes and the line feed of one export record, its texts written
// in the file's `encoding` and padded in bytes of the file, written over
// `record` (which may be kept from row to row). False, with `refusal`, when
// a text has no form in that character set; `record` then holds no record.
bool FormatAssetRecord(const masterexport04dao& row, FileEncoding& encoding, std::string& record,
                       UnwritableText& refusal);

}  // namespace palvo::asset
