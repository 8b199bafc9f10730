#pragma once

#include <string>

#include "asset/store/asset_records.h"
#include "core/file_encoding.h"
#include "core/unwritable_text.h"

namespace palvo::asset {

// The 245 bytes and the line feed of one export record, its texts written
// in the file's `encoding` and padded in bytes of the file, written over
// `record` (which may be kept from row to row). False, with `refusal`, when
// a text has no form in that character set; `record` then holds no record.
bool FormatAssetRecord(const masterexport04dao& row, FileEncoding& encoding, std::string& record,
                       UnwritableText& refusal);

}  // namespace palvo::asset
