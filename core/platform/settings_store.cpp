#include "core/platform/settings_store.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/datastore_config.h"
#include "core/utf8_path.h"

namespace palvo {

SettingsStore::SettingsStore() : file_(FilePath()) {}

SettingsStore::~SettingsStore() { CloseRegistry(); }

int SettingsStore::Open() {
  if (file_.empty()) return OpenRegistry();
  return file_key_.Open(file_, DataStoreKeyPath());
}

int SettingsStore::QueryString(std::string_view name, std::size_t buffer_size,
                               std::string& out) const {
  if (file_.empty()) return QueryRegistry(name, buffer_size, out);
  return file_key_.QueryString(name, buffer_size, out);
}

std::string SettingsStore::Description() const {
  if (file_.empty()) return "registry key " + DataStoreKeyPath();
  return "settings file " + file_;
}

std::string SettingsStore::OpenProblem(int error) const {
  if (file_.empty()) return RegistryProblem(error);
  std::error_code ignored;
  if (error == ENOENT && !std::filesystem::exists(PathFromUtf8(file_), ignored)) {
    return "no settings file at " + file_ +
           "; create it (see the README, Settings) or point PALVO_REGISTRY at it";
  }
  if (error == ENOENT) {
    return "settings file " + file_ + " has no section [" + DataStoreKeyPath() + "]; add it";
  }
  if (error == EINVAL) {
    return "settings file " + file_ +
           " is not a registry export: its first line must be \"Windows Registry Editor "
           "Version 5.00\" or \"REGEDIT4\" and its text UTF-8 or UTF-16LE";
  }
  return "settings file " + file_ + " cannot be read (" + std::strerror(error) + ")";
}

}  // namespace palvo
