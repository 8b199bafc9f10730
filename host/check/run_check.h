#pragma once

#include <string>

// conduit check: a dry run over the settings and the stores they name.
namespace palvo::host {

// Runs every check for the plug-in named by `plugin_argument` (--plugin) or,
// when it is empty, by ForeAftDll, and prints one line per check. Changes
// nothing. Returns the exit status: 0 when no check failed (warnings
// allowed), else 1.
int RunCheck(const std::string& plugin_argument);

}  // namespace palvo::host
