#pragma once

#include <string>

// The process the plug-ins run in: its id and its environment.
namespace palvo {

long ProcessId();

// The name of the machine the process runs on; empty when it has none.
std::string HostName();

// The value of an environment variable as UTF-8 (on Windows read wide, so
// a path in it keeps any character); empty when unset.
std::string EnvironmentValue(const std::string& name);

// Sets or removes an environment variable of this process.
void SetEnvironmentValue(const std::string& name, const std::string& value);
void UnsetEnvironmentValue(const std::string& name);

// True when standard error is a terminal (a console on Windows).
bool StandardErrorIsTerminal();

}  // namespace palvo
