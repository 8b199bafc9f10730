#include "core/frame.h"

#include <cstring>

namespace palvo {

void DescribeStore(RunRecord& record, const DataStoreConfig& config, const SettingsVariant& variant,
                   const std::string& call) {
  record.SetSettingsFile(SettingsFilePath());
  if (std::strcmp(variant.access_path_value, kAssetSettings.access_path_value) == 0) {
    record.SetStore("SQLite", "", config.AccessPath);
  } else {
    record.SetStore(config.Driver, config.Server, config.DB);
  }
  if (call == "Fore") {
    record.SetFile("import_file", config.ForeAftImportFile);
  } else {
    record.SetFile("export_file", config.ForeAftExportFile);
  }
}

}  // namespace palvo
