#include <cstdint>

#include "core/frame.h"
#include "receiving/import/import_passes.h"
#include "receiving/import/import_processor.h"
#include "receiving/store/receiving_run_lock.h"

// The receiving plug-in's Fore: imports the business system's reference
// data before the hand-helds are synchronised, one run per store at a time.
extern "C" __attribute__((visibility("default"))) std::int16_t Fore(void) {
  return palvo::RunEntryPoint<palvo::ImportProcessor>(
      "recvlink", [](palvo::ImportProcessor& processor) {
        palvo::ReceivingRunLock lock;
        if (const palvo::Status taken = lock.Take(); taken != palvo::status::kOk) return taken;
        return palvo::RunImportPasses(processor);
      });
}
