#pragma once

#include <string>

// How paths in the settings are written on this system.
namespace palvo {

// True when `name` names a file with a folder, not a bare file name.
bool HasFolder(const std::string& name);

// True when `path` does not depend on the working folder: "/..." here;
// "C:\...", "\\server\share\..." or "\..." (the root of the current drive,
// also the form in which Unix paths reach the drivers under Wine) on
// Windows.
bool IsAbsolutePath(const std::string& path);

}  // namespace palvo
