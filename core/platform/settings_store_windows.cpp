#include <windows.h>

#include <cerrno>
#include <vector>

#include "core/datastore_config.h"
#include "core/platform/process.h"
#include "core/platform/settings_store.h"
#include "core/platform/system_error.h"
#include "core/platform/wide_text.h"

namespace palvo {

std::string SettingsStore::FilePath() { return EnvironmentValue("PALVO_REGISTRY"); }

bool SettingsStore::TooLong(int error) const {
  return file_.empty() ? error == ERROR_MORE_DATA : error == ERANGE;
}

// Neither the registry nor a file here has Unix permission bits: access is
// governed by the system's own access lists, so there is nothing to warn of.
bool SettingsStore::ReadableByOthers() const { return false; }

int SettingsStore::OpenRegistry() {
  CloseRegistry();
  HKEY key = nullptr;
  const LSTATUS result = RegOpenKeyExW(HKEY_LOCAL_MACHINE, WideFromUtf8(kDataStoreSubKey).c_str(),
                                       0, KEY_QUERY_VALUE, &key);
  if (result != ERROR_SUCCESS) return static_cast<int>(result);
  registry_key_ = key;
  return 0;
}

// Strings are read with the wide API, so any text arrives intact whatever
// the system's code page, and handed on as UTF-8.
int SettingsStore::QueryRegistry(std::string_view name, std::size_t buffer_size,
                                 std::string& out) const {
  if (registry_key_ == nullptr) return ERROR_INVALID_HANDLE;
  const HKEY key = static_cast<HKEY>(registry_key_);
  const std::wstring value_name = WideFromUtf8(name);
  DWORD type = 0;
  DWORD bytes = 0;
  LSTATUS result = RegQueryValueExW(key, value_name.c_str(), nullptr, &type, nullptr, &bytes);
  if (result != ERROR_SUCCESS) return static_cast<int>(result);
  // Only plain strings are settings; a value of another type is not there.
  if (type != REG_SZ) return ERROR_FILE_NOT_FOUND;
  std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1, L'\0');
  bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
  result = RegQueryValueExW(key, value_name.c_str(), nullptr, &type,
                            reinterpret_cast<BYTE*>(buffer.data()), &bytes);
  if (result != ERROR_SUCCESS) return static_cast<int>(result);
  // The stored size may or may not count a terminating zero.
  std::size_t length = bytes / sizeof(wchar_t);
  while (length > 0 && buffer[length - 1] == L'\0') --length;
  // The caller's buffer holds buffer_size characters, the terminating zero
  // included.
  if (length >= buffer_size) return ERROR_MORE_DATA;
  out = Utf8FromWide(std::wstring_view(buffer.data(), length));
  return 0;
}

void SettingsStore::CloseRegistry() {
  if (registry_key_ != nullptr) RegCloseKey(static_cast<HKEY>(registry_key_));
  registry_key_ = nullptr;
}

std::string SettingsStore::RegistryProblem(int error) const {
  if (error == ERROR_FILE_NOT_FOUND) {
    return "no registry key " + DataStoreKeyPath() +
           "; create it (see the README, Windows) or point PALVO_REGISTRY at a settings file";
  }
  return "registry key " + DataStoreKeyPath() +
         " cannot be opened: " + SystemErrorText(static_cast<unsigned long>(error));
}

}  // namespace palvo
