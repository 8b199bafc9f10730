#pragma once

#include "core/datastore_config.h"
#include "host/check/check_list.h"

namespace palvo::host {

// The asset store: the file of the Path setting opens, and the tables the
// plug-in uses exist with the columns its record classes bind by name.
void CheckAssetStore(const DataStoreConfig& config, CheckList& list);

}  // namespace palvo::host
