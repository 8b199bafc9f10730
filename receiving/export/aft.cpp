#include <cstdint>

#include "core/frame.h"
#include "receiving/export/export_processor.h"
#include "receiving/store/receiving_run_lock.h"

// Called by the conduit after the hand-held synchronisation: appends the new
// receipts to the export file and marks them exported, one run per store at
// a time.
extern "C" __attribute__((visibility("default"))) std::int16_t Aft(void) {
  return palvo::RunEntryPoint<palvo::ExportProcessor>(
      "recvlink", "Aft", palvo::kReceivingSettings, [](palvo::ExportProcessor& processor) {
        palvo::ReceivingRunLock lock;
        if (const palvo::Status taken = lock.TakeForRun(); taken != palvo::status::kOk) {
          return taken;
        }
        return processor.Export();
      });
}
