#include "host/plugin_library.h"

namespace palvo::host {

bool PluginLibrary::Load(const std::string& path, std::string& error) {
  std::string reason;
  if (!library_.Open(path, reason)) {
    error = "cannot load plug-in " + path + ": " + reason;
    return false;
  }
  fore_ = reinterpret_cast<EntryPoint>(library_.Find("Fore"));
  aft_ = reinterpret_cast<EntryPoint>(library_.Find("Aft"));
  if (fore_ == nullptr || aft_ == nullptr) {
    error = "plug-in " + path + " lacks " + (fore_ == nullptr ? "Fore" : "Aft");
    return false;
  }
  return true;
}

}  // namespace palvo::host
