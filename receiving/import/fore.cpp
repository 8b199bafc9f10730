#include <cstdint>

#include "core/datastore_config.h"
#include "core/frame.h"
#include "core/report.h"
#include "receiving/import/import_passes.h"
#include "receiving/import/import_processor.h"
#include "receiving/store/receiving_run_lock.h"

// The receiving plug-in's Fore: imports the business system's reference
// data before the hand-helds are synchronised, one run per store at a time.
extern "C" __attribute__((visibility("default"))) std::int16_t Fore(void) {
  return palvo::RunEntryPoint<palvo::ImportProcessor>(
      "recvlink", "Fore", palvo::kReceivingSettings, [](palvo::ImportProcessor& processor) {
        palvo::ReceivingRunLock lock;
        if (const palvo::Status taken = lock.TakeForRun(); taken != palvo::status::kOk) {
          return taken;
        }
        // Settings that cannot be read leave no import file to find; that
        // must fail the call rather than pass for "nothing to import".
        palvo::SettingsReadWatch settings;
        palvo::Status result = palvo::RunImportPasses(processor);
        if (result == palvo::status::kOk && !settings.AllReadable()) {
          palvo::Note("Fore fails with -2: the settings cannot be read (" + settings.Problem() +
                      ")");
          return palvo::status::kOpenSession;
        }
        return result;
      });
}
