#pragma once

#include "core/status.h"
#include "receiving/import/import_processor.h"

namespace palvo {

// The five passes of the receiving Fore, in order: vendors, items, vendor
// items, customers, customer items. The first pass that fails stops the
// rest; its message names the pass and its status is returned.
Status RunImportPasses(ImportProcessor& processor);

}  // namespace palvo
