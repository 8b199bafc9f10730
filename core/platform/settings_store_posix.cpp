#include <cerrno>
#include <cstdlib>

#include "core/platform/settings_store.h"

// Here the settings always come from a file; the registry half of the store
// is never used.
namespace palvo {

std::string SettingsStore::FilePath() {
  const char* path = std::getenv("PALVO_REGISTRY");
  if (path != nullptr && *path != '\0') return path;
  return "/etc/palvo/registry.reg";
}

bool SettingsStore::TooLong(int error) const { return error == ERANGE; }

bool SettingsStore::ReadableByOthers() const {
  // Read permission for group (040) or others (004).
  return (file_key_.FileMode() & 044) != 0;
}

int SettingsStore::OpenRegistry() { return ENOENT; }

int SettingsStore::QueryRegistry(std::string_view, std::size_t, std::string&) const {
  return ENOENT;
}

void SettingsStore::CloseRegistry() {}

std::string SettingsStore::RegistryProblem(int) const { return "no settings file named"; }

}  // namespace palvo
