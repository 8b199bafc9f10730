// The two functions the conduit calls: Fore before the hand-held
// synchronisation, Aft after it. Each takes the store's run lock first, so
// one run at a time works on an asset store.
#include <cstdint>

#include "asset/export/asset_export.h"
#include "asset/import/asset_import.h"
#include "core/absolute_path.h"
#include "core/frame.h"
#include "core/quiet_settings.h"
#include "core/report.h"
#include "core/store_lock_file.h"

namespace {

// 0 when the lock is taken or there is no store to lock (the pass then
// fails to open it, with its note); 0 with a note when the lock file cannot
// be had and the run goes on without it; -2 with its note when the store's
// Path is not absolute or another run holds the store.
palvo::Status TakeAssetRunLock(palvo::StoreLockFile& lock) {
  const std::string path = palvo::ReadSettingsQuietly(palvo::kAssetSettings).AccessPath;
  if (path.empty()) return palvo::status::kOk;
  if (const palvo::Status absolute =
          palvo::RequireAbsolutePath("Path", path, palvo::status::kOpenSession);
      absolute != palvo::status::kOk) {
    return absolute;
  }
  switch (lock.Take(path, palvo::kRunLockWait)) {
    case palvo::StoreLockFile::Result::kTaken:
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
      "assetlink", [](palvo::asset::AssetImportProcessor& processor) {
        palvo::StoreLockFile lock;
        if (const palvo::Status taken = TakeAssetRunLock(lock); taken != palvo::status::kOk) {
          return taken;
        }
        return palvo::asset::RunAssetImport(processor);
      });
}

extern "C" __attribute__((visibility("default"))) std::int16_t Aft(void) {
  return palvo::RunEntryPoint<palvo::asset::AssetExportProcessor>(
      "assetlink", [](palvo::asset::AssetExportProcessor& processor) {
        palvo::StoreLockFile lock;
        if (const palvo::Status taken = TakeAssetRunLock(lock); taken != palvo::status::kOk) {
          return taken;
        }
        return processor.Export();
      });
}
