#include "host/plugin_path.h"

#include <filesystem>
#include <system_error>

#include "core/datastore_config.h"
#include "core/platform/binary_path.h"
#include "core/platform/path_form.h"
#include "core/platform/settings_store.h"
#include "core/utf8_path.h"

namespace palvo::host {
namespace {

// The folder of the running conduit binary.
bool BinaryFolder(std::string& folder, std::string& error) {
  std::string binary;
  if (!OwnBinaryPath(binary, error)) return false;
  folder = Utf8FromPath(PathFromUtf8(binary).parent_path());
  return true;
}

}  // namespace

bool PluginFromSettings(std::string& path, std::string& error) {
  SettingsStore key;
  if (int code = key.Open(); code != 0) {
    error = "no ForeAftDll setting: " + key.OpenProblem(code) +
            "; or name the plug-in with --plugin PATH";
    return false;
  }
  std::string name;
  if (key.QueryString("ForeAftDll", std::string::npos, name) != 0 || name.empty()) {
    const std::string file = SettingsFilePath();
    error = "no ForeAftDll setting in " + (file.empty() ? key.Description() : file) +
            "; name the plug-in with --plugin PATH";
    return false;
  }
  if (HasFolder(name)) {
    path = name;
    return true;
  }
  std::string folder;
  if (!BinaryFolder(folder, error)) return false;
  const std::filesystem::path beside = PathFromUtf8(folder) / PathFromUtf8(name);
  path = Utf8FromPath(beside);
  std::error_code failure;
  if (std::filesystem::exists(beside, failure)) return true;
  // Installed, the plug-ins live in their own folder beside bin/.
  const std::filesystem::path installed =
      (PathFromUtf8(folder) / kPluginFolderFromBinary / PathFromUtf8(name)).lexically_normal();
  if (std::filesystem::exists(installed, failure)) {
    path = Utf8FromPath(installed);
    return true;
  }
  error = "cannot load plug-in " + path + ": no such file, nor " + Utf8FromPath(installed) +
          " in the installed plug-in folder; correct ForeAftDll or name the plug-in with "
          "--plugin PATH";
  return false;
}

std::string PluginFromArgument(const std::string& argument) {
  if (HasFolder(argument)) return argument;
  return Utf8FromPath(std::filesystem::path(".") / PathFromUtf8(argument));
}

}  // namespace palvo::host
