// The two functions the conduit calls: Fore before the hand-held
// synchronisation, Aft after it. Each takes the store's run lock first, so
// one run at a time works on an asset store.
#include <chrono>
#include <cstdint>

#include "asset/export/asset_export.h"
#include "asset/import/asset_import.h"
#include "core/frame.h"
#include "core/platform/path_form.h"
#include "core/quiet_settings.h"
#include "core/report.h"
#include "core/run_record.h"
#include "core/store_lock_file.h"

namespace {

// 0 when the lock is taken or there is no store to lock; 0 with a note when
// the lock file cannot be had and the run goes on without it; -2 with its
// note when another run holds the store. Settings that cannot be read, or a
// Path that is not absolute, lock nothing: the pass shows the settings'
// boxes and fails at its own step (a missing store fails its open, with its
// note).
palvo::Status TakeAssetRunLock(palvo::StoreLockFile& lock) {
  const palvo::DataStoreConfig config = palvo::ReadSettingsQuietly(palvo::kAssetSettings);
  const std::string& path = config.AccessPath;
  if (!config.Readable() || !palvo::IsAbsolutePath(path)) return palvo::status::kOk;
  const auto start = std::chrono::steady_clock::now();
  const palvo::StoreLockFile::Result taken = lock.Take(path, palvo::kRunLockWait);
  const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
  palvo::RecordLockWait(waited);
  switch (taken) {
    case palvo::StoreLockFile::Result::kTaken:
      if (waited >= palvo::kWaitWorthANote) palvo::Note(palvo::WaitedForStoreNote(waited));
      return palvo::status::kOk;
    case palvo::StoreLockFile::Result::kNoStore:
      return palvo::status::kOk;
    case palvo::StoreLockFile::Result::kUnavailable:
      palvo::Note(palvo::UnlockedRunNote(path, lock.Problem()));
      return palvo::status::kOk;
    case palvo::StoreLockFile::Result::kHeld:
      break;
  }
  palvo::Note(palvo::StoreHeldNote(path, lock.Holder(), palvo::kRunLockWait));
  return palvo::status::kOpenSession;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) std::int16_t Fore(void) {
  return palvo::RunEntryPoint<palvo::asset::AssetImportProcessor>(
      "assetlink", "Fore", palvo::kAssetSettings,
      [](palvo::asset::AssetImportProcessor& processor) {
        palvo::StoreLockFile lock;
        if (const palvo::Status taken = TakeAssetRunLock(lock); taken != palvo::status::kOk) {
          return taken;
        }
        return palvo::asset::RunAssetImport(processor);
      });
}

extern "C" __attribute__((visibility("default"))) std::int16_t Aft(void) {
  return palvo::RunEntryPoint<palvo::asset::AssetExportProcessor>(
      "assetlink", "Aft", palvo::kAssetSettings, [](palvo::asset::AssetExportProcessor& processor) {
        palvo::StoreLockFile lock;
        if (const palvo::Status taken = TakeAssetRunLock(lock); taken != palvo::status::kOk) {
          return taken;
        }
        return processor.Export();
      });
}
