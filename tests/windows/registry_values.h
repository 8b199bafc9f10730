#pragma once

#include <map>
#include <string>

// The DataStore key in the registry of the test's Wine prefix, written for
// one test and deleted at its end. PALVO_REGISTRY is unset meanwhile, so the
// plug-ins read the registry itself, as on a real Windows machine.
namespace palvo::testing {

class RegistryValues {
 public:
  explicit RegistryValues(const std::map<std::string, std::string>& values);
  ~RegistryValues();
  RegistryValues(const RegistryValues&) = delete;
  RegistryValues& operator=(const RegistryValues&) = delete;

  void Set(const std::string& name, const std::string& value);
  // A value that is a number, not a string.
  void SetNumber(const std::string& name, unsigned long value);
  // Removes the whole key.
  static void DeleteKey();

 private:
  bool had_file_ = false;
  std::string file_;
};

}  // namespace palvo::testing
