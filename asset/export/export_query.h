#pragma once

#include <string>

namespace palvo::asset {

// The union query of the asset export: scans of known assets, assets never
// scanned, and scans of assets missing from the master list. Rows repeated
// in full appear once; no order is asked for.
std::string AssetExportQuery();

}  // namespace palvo::asset
