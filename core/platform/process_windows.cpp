#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include "core/platform/process.h"

namespace palvo {

long ProcessId() { return static_cast<long>(GetCurrentProcessId()); }

// The C run time keeps its own copy of the environment, which getenv reads.
void SetEnvironmentValue(const std::string& name, const std::string& value) {
  _putenv_s(name.c_str(), value.c_str());
}

void UnsetEnvironmentValue(const std::string& name) { _putenv_s(name.c_str(), ""); }

bool StandardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

}  // namespace palvo
