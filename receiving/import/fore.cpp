#include <cstdint>

#include "core/absolute_path.h"
#include "core/frame.h"
#include "core/quiet_settings.h"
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
      "recvlink", [](palvo::ImportProcessor& processor) {
        if (const palvo::Status paths = CheckPaths(); paths != palvo::status::kOk) return paths;
        palvo::ReceivingRunLock lock;
        if (const palvo::Status taken = lock.Take(); taken != palvo::status::kOk) return taken;
        return palvo::RunImportPasses(processor);
      });
}
