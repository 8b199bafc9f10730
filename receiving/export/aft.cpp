#include <chrono>
#include <cstdint>

#include "core/frame.h"
#include "core/run_record.h"
#include "core/store_lock_file.h"
#include "receiving/export/export_processor.h"
#include "receiving/store/receiving_run_lock.h"

// Called by the conduit after the hand-held synchronisation: appends the new
// receipts to the export file and marks them exported, one run per store at
// a time.
extern "C" __attribute__((visibility("default"))) std::int16_t Aft(void) {
  return palvo::RunEntryPoint<palvo::ExportProcessor>(
      "recvlink", "Aft", palvo::kReceivingSettings, [](palvo::ExportProcessor& processor) {
        palvo::ReceivingRunLock lock;
        const auto start = std::chrono::steady_clock::now();
        const palvo::Status taken = lock.Take();
        const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
        palvo::RecordLockWait(waited);
        if (taken != palvo::status::kOk) return taken;
        if (waited >= palvo::kWaitWorthANote) palvo::Note(palvo::WaitedForStoreNote(waited));
        return processor.Export();
      });
}
