#pragma once

#include <map>
#include <string>

#include "tests/support/temp_dir.h"

namespace palvo::testing {

// Writes a settings file in the registry editor's export format with the
// given string values under the DataStore key, and points PALVO_REGISTRY at
// it for the lifetime of the object (the previous value is restored).
class SettingsFile {
 public:
  explicit SettingsFile(const std::map<std::string, std::string>& values);
  ~SettingsFile();
  SettingsFile(const SettingsFile&) = delete;
  SettingsFile& operator=(const SettingsFile&) = delete;
  const std::string& path() const { return path_; }
  // Rewrites the file with other values.
  void Write(const std::map<std::string, std::string>& values);

 private:
  TempDir dir_;
  std::string path_;
  bool had_previous_ = false;
  std::string previous_;
};

// The text of a settings file holding `values` under the DataStore key.
std::string SettingsText(const std::map<std::string, std::string>& values);

}  // namespace palvo::testing
