#pragma once

#include <cstddef>
#include <string>

// The DataStore settings, read afresh by every pass from the settings file
// (in place of the registry key "Software\Tarnell, Inc.\Palvo\DataStore").
namespace palvo {

// What differs between the two plug-ins' readers.
struct SettingsVariant {
  const char* access_path_value;  // "Access_Path" (receiving) or "Path" (asset)
  std::size_t buffer_size;        // read buffer in bytes, terminating zero included
  bool report_dll_conditions;     // show the two ForeAftDll boxes, or stop silently
};

inline constexpr SettingsVariant kReceivingSettings{"Access_Path", 256, true};
inline constexpr SettingsVariant kAssetSettings{"Path", 128, false};

// The settings key, as shown in the message for a key that cannot be opened.
inline constexpr const char* kDataStoreSubKey = "Software\\Tarnell, Inc.\\Palvo\\DataStore";

// Reads the whole key in its constructor, showing its boxes as it goes.
// A value that was not read stays empty.
class DataStoreConfig {
 public:
  explicit DataStoreConfig(const SettingsVariant& variant);
  virtual ~DataStoreConfig() = default;

  std::string AccessPath;
  std::string ForeAftDll;
  std::string ForeAftImportFile;
  std::string ForeAftExportFile;
  std::string Driver;
  std::string Server;
  std::string DB;
  std::string UID;
  std::string PWD;
};

// The settings file: PALVO_REGISTRY, else /etc/palvo/registry.reg.
std::string SettingsFilePath();

}  // namespace palvo
