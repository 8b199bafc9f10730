#include <chrono>
#include <cstdint>

#include "core/absolute_path.h"
#include "core/datastore_config.h"
#include "core/frame.h"
#include "core/quiet_settings.h"
#include "core/report.h"
#include "core/run_record.h"
#include "core/text.h"
#include "receiving/import/import_passes.h"
#include "receiving/import/import_processor.h"
#include "receiving/store/receiving_run_lock.h"

namespace {

// Before anything is touched: the import file, and an SQLite store's
// database file, must be named by absolute paths. An empty import file name
// stays "nothing to import".
palvo::Status CheckPaths() {
  const palvo::DataStoreConfig config = palvo::ReadSettingsQuietly(palvo::kReceivingSettings);
  if (palvo::EqualsIgnoringCase(config.Driver, "SQLite3")) {
    if (const palvo::Status store =
            palvo::RequireAbsolutePath("MySQL_DB", config.DB, palvo::status::kOpenSession);
        store != palvo::status::kOk) {
      return store;
    }
  }
  if (config.ForeAftImportFile.empty()) return palvo::status::kOk;
  return palvo::RequireAbsolutePath("ForeAftImportFile", config.ForeAftImportFile,
                                    palvo::status::kOpenImportFile);
}

}  // namespace

// The receiving plug-in's Fore: imports the business system's reference
// data before the hand-helds are synchronised, one run per store at a time.
extern "C" __attribute__((visibility("default"))) std::int16_t Fore(void) {
  return palvo::RunEntryPoint<palvo::ImportProcessor>(
      "recvlink", "Fore", palvo::kReceivingSettings, [](palvo::ImportProcessor& processor) {
        if (const palvo::Status paths = CheckPaths(); paths != palvo::status::kOk) return paths;
        palvo::ReceivingRunLock lock;
        const auto start = std::chrono::steady_clock::now();
        const palvo::Status taken = lock.Take();
        palvo::RecordLockWait(std::chrono::steady_clock::now() - start);
        if (taken != palvo::status::kOk) return taken;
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
