#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/asset/asset_store.h"
#include "tests/support/capture_sink.h"
#include "tests/support/settings_file.h"
#include "tests/support/temp_dir.h"

namespace palvo::testing {

// A fresh store, the asset settings pointing at it and at an import and an
// export file in a folder of the test's own, and the boxes shown.
class AssetFixture : public ::testing::Test {
 public:
  TempDir dir;
  AssetStore store{dir.File("asset.db")};
  std::string import_path = dir.File("assets.txt");
  std::string export_path = dir.File("export.txt");
  SettingsFile settings{{{"DBType", "Access"},
                         {"Path", store.path()},
                         {"ForeAftDll", "assetlink.so"},
                         {"ForeAftImportFile", import_path},
                         {"ForeAftExportFile", export_path}}};
  CaptureSink sink;
};

}  // namespace palvo::testing
