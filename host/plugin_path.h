#pragma once

#include <string>

// Where the host finds the plug-in it drives.
namespace palvo::host {

// The installed plug-in folder, relative to the folder of conduit
// (lib/palvo beside bin/).
inline constexpr const char* kPluginFolderFromBinary = PALVO_PLUGIN_FOLDER_FROM_BINARY;

// The library named by the ForeAftDll setting. A bare name (no '/') means
// the file beside the conduit binary (as in the build folder), else the one
// in the installed plug-in folder. On failure (no setting, or a bare name in
// neither folder) returns false and sets `error` to a one-line message that
// names where it looked.
bool PluginFromSettings(std::string& path, std::string& error);

// The library named on the command line. A bare name means the file in the
// current folder, not a search of the library path.
std::string PluginFromArgument(const std::string& argument);

}  // namespace palvo::host
