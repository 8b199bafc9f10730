// The two functions the conduit calls: Fore before the hand-held
// synchronisation, Aft after it. Each takes the store's run lock first, so
// one run at a time works on an asset store.
#include <chrono>
#include <cstdint>

#include "asset/export/asset_export.h"
#include "asset/import/asset_import.h"
#include "core/absolute_path.h"
#include "core/frame.h"
#include "core/quiet_settings.h"
#include "core/report.h"
#include "core/run_record.h"
#include "core/store_lock_file.h"

namespace {

// 0 when the lock is taken or there is no store to lock; -2 with its note
// when the store's Path is not absolute or another run holds the store.
palvo::Status TakeAssetRunLock(palvo::StoreLockFile& lock) {
  const std::string path = palvo::ReadSettingsQuietly(palvo::kAssetSettings).AccessPath;
  if (path.empty()) return palvo::status::kOk;
  if (const palvo::Status absolute =
          palvo::RequireAbsolutePath("Path", path, palvo::status::kOpenSession);
      absolute != palvo::status::kOk) {
    return absolute;
  }
  const auto start = std::chrono::steady_clock::now();
  const palvo::StoreLockFile::Result taken = lock.Take(path, palvo::kRunLockWait);
  palvo::RecordLockWait(std::chrono::steady_clock::now() - start);
  if (taken != palvo::StoreLockFile::Result::kHeld) return palvo::status::kOk;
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
