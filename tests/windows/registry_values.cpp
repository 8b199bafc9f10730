#include "tests/windows/registry_values.h"

#include <windows.h>

#include <cstdlib>
#include <stdexcept>

#include "core/datastore_config.h"
#include "core/platform/process.h"
#include "core/platform/wide_text.h"

namespace palvo::testing {
namespace {

HKEY CreateKey() {
  HKEY key = nullptr;
  const LSTATUS result = RegCreateKeyExW(HKEY_LOCAL_MACHINE, WideFromUtf8(kDataStoreSubKey).c_str(),
                                         0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
  if (result != ERROR_SUCCESS) {
    throw std::runtime_error("cannot create the DataStore key: error " + std::to_string(result));
  }
  return key;
}

void SetValue(const std::string& name, DWORD type, const BYTE* data, DWORD size) {
  HKEY key = CreateKey();
  const LSTATUS result = RegSetValueExW(key, WideFromUtf8(name).c_str(), 0, type, data, size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS) {
    throw std::runtime_error("cannot set " + name + ": error " + std::to_string(result));
  }
}

}  // namespace

RegistryValues::RegistryValues(const std::map<std::string, std::string>& values) {
  if (const char* file = std::getenv("PALVO_REGISTRY")) {
    had_file_ = true;
    file_ = file;
  }
  UnsetEnvironmentValue("PALVO_REGISTRY");
  DeleteKey();
  RegCloseKey(CreateKey());
  for (const auto& [name, value] : values) Set(name, value);
}

RegistryValues::~RegistryValues() {
  DeleteKey();
  if (had_file_) SetEnvironmentValue("PALVO_REGISTRY", file_);
}

void RegistryValues::Set(const std::string& name, const std::string& value) {
  const std::wstring wide = WideFromUtf8(value);
  SetValue(name, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
           static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
}

void RegistryValues::SetNumber(const std::string& name, unsigned long value) {
  const DWORD number = value;
  SetValue(name, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
}

void RegistryValues::DeleteKey() {
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, WideFromUtf8(kDataStoreSubKey).c_str());
  RegDeleteKeyW(HKEY_LOCAL_MACHINE, WideFromUtf8(kDataStoreSubKey).c_str());
}

}  // namespace palvo::testing
