#include "host/plugin_path.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/datastore_config.h"
#include "core/registry.h"

namespace palvo::host {
namespace {

// The folder of the running conduit binary.
bool BinaryFolder(std::string& folder, std::string& error) {
  std::error_code failure;
  std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", failure);
  if (failure) {
    error = "cannot find the conduit binary through /proc/self/exe: " + failure.message();
    return false;
  }
  folder = binary.parent_path().string();
  return true;
}

}  // namespace

bool PluginFromSettings(std::string& path, std::string& error) {
  const std::string file = SettingsFilePath();
  RegistryKey key;
  if (int code = key.Open(file, std::string("HKEY_LOCAL_MACHINE\\") + kDataStoreSubKey);
      code != 0) {
    error = "no ForeAftDll setting: cannot read key HKEY_LOCAL_MACHINE\\" +
            std::string(kDataStoreSubKey) + " in " + file + " (error " + std::to_string(code) +
            ": " + std::strerror(code) + "); name the plug-in with --plugin PATH";
    return false;
  }
  std::string name;
  if (key.QueryString("ForeAftDll", std::string::npos, name) != 0 || name.empty()) {
    error = "no ForeAftDll setting in " + file + "; name the plug-in with --plugin PATH";
    return false;
  }
  if (name.find('/') != std::string::npos) {
    path = name;
    return true;
  }
  std::string folder;
  if (!BinaryFolder(folder, error)) return false;
  path = folder + "/" + name;
  std::error_code failure;
  if (std::filesystem::exists(path, failure)) return true;
  // Installed, the plug-ins live in their own folder beside bin/.
  std::filesystem::path installed = std::filesystem::path(folder) / kPluginFolderFromBinary / name;
  if (std::filesystem::exists(installed, failure)) path = installed.lexically_normal().string();
  return true;
}

std::string PluginFromArgument(const std::string& argument) {
  if (argument.find('/') != std::string::npos) return argument;
  return "./" + argument;
}

}  // namespace palvo::host
