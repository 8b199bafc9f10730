#include <cstdint>

#include "core/frame.h"
#include "receiving/export/export_processor.h"

// Called by the conduit after the hand-held synchronisation: appends the new
// receipts to the export file and marks them exported.
extern "C" __attribute__((visibility("default"))) std::int16_t Aft(void) {
  return palvo::RunEntryPoint<palvo::ExportProcessor>(
      "recvlink", [](palvo::ExportProcessor& processor) { return processor.Export(); });
}
