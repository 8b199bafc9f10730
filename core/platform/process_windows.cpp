#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include "core/platform/process.h"
#include "core/platform/wide_text.h"

namespace palvo {

long ProcessId() { return static_cast<long>(GetCurrentProcessId()); }

std::string HostName() {
  wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
  if (!GetComputerNameW(name, &length)) return {};
  return Utf8FromWide(std::wstring(name, length));
}

std::string EnvironmentValue(const std::string& name) {
  const wchar_t* value = _wgetenv(WideFromUtf8(name).c_str());
  return value != nullptr ? Utf8FromWide(value) : "";
}

// The C run time keeps its own copy of the environment, which getenv and
// _wgetenv read.
void SetEnvironmentValue(const std::string& name, const std::string& value) {
  _wputenv_s(WideFromUtf8(name).c_str(), WideFromUtf8(value).c_str());
}

void UnsetEnvironmentValue(const std::string& name) { _wputenv_s(WideFromUtf8(name).c_str(), L""); }

bool StandardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

}  // namespace palvo
