// The two functions the conduit calls: Fore before the hand-held
// synchronisation, Aft after it.
#include <cstdint>

#include "asset/export/asset_export.h"
#include "asset/import/asset_import.h"
#include "core/frame.h"

extern "C" __attribute__((visibility("default"))) std::int16_t Fore(void) {
  return palvo::RunEntryPoint<palvo::asset::AssetImportProcessor>(
      "assetlink", [](palvo::asset::AssetImportProcessor& processor) {
        return palvo::asset::RunAssetImport(processor);
      });
}

extern "C" __attribute__((visibility("default"))) std::int16_t Aft(void) {
  return palvo::RunEntryPoint<palvo::asset::AssetExportProcessor>(
      "assetlink",
      [](palvo::asset::AssetExportProcessor& processor) { return processor.Export(); });
}
