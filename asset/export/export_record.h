#pragma once

#include <string>

#include "asset/store/asset_records.h"

namespace palvo::asset {

// The 245 characters and the line feed of one export record.
std::string FormatAssetRecord(const masterexport04dao& row);

}  // namespace palvo::asset
