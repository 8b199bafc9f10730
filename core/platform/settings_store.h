#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/registry.h"

// The DataStore key as this system keeps it. A settings file in the export
// format of the registry editor, named by PALVO_REGISTRY, serves on every
// system; without it the key is read from /etc/palvo/registry.reg on Linux
// and from the registry itself on Windows
// (HKEY_LOCAL_MACHINE\Software\Tarnell, Inc.\Palvo\DataStore). Error codes
// are the store's own: errno values for a file, Windows error codes for the
// registry.
namespace palvo {

class SettingsStore {
 public:
  SettingsStore();
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // The settings file to read, or empty when the key is read from the
  // registry.
  static std::string FilePath();

  // Opens the DataStore key for querying values. Returns 0 or the error code.
  int Open();
  // Copies the string value `name` into `out` when it fits a buffer of
  // `buffer_size` characters, the terminating zero included. Returns 0 or
  // the error code (for a missing value, one of another type, or one that
  // does not fit); `out` is left as it was unless 0 is returned.
  int QueryString(std::string_view name, std::size_t buffer_size, std::string& out) const;
  // True when `error` from QueryString means the value is too long.
  bool TooLong(int error) const;
  // True when the store is a file that group or others can read: it may
  // hold a password. Always false on Windows, whose registry and files keep
  // access lists of their own.
  bool ReadableByOthers() const;
  // "settings file PATH" or "registry key HKEY_LOCAL_MACHINE\...".
  std::string Description() const;
  // One line saying why Open failed with `error`, with what to do.
  std::string OpenProblem(int error) const;

 private:
  int OpenRegistry();
  int QueryRegistry(std::string_view name, std::size_t buffer_size, std::string& out) const;
  void CloseRegistry();
  std::string RegistryProblem(int error) const;

  std::string file_;
  RegistryKey file_key_;
  void* registry_key_ = nullptr;  // the open key, when read from the registry
};

}  // namespace palvo
