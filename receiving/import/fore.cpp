#include <cstdint>

#include "core/frame.h"
#include "receiving/import/import_passes.h"
#include "receiving/import/import_processor.h"

// The receiving plug-in's Fore: imports the business system's reference
// data before the hand-helds are synchronised.
extern "C" __attribute__((visibility("default"))) std::int16_t Fore(void) {
  return palvo::RunEntryPoint<palvo::ImportProcessor>(
      "recvlink",
      [](palvo::ImportProcessor& processor) { return palvo::RunImportPasses(processor); });
}
