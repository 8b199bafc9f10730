#include "host/plugin_library.h"

#include <dlfcn.h>

namespace palvo::host {
namespace {

EntryPoint FindEntryPoint(void* handle, const char* name) {
  dlerror();
  void* symbol = dlsym(handle, name);
  if (dlerror() != nullptr) return nullptr;
  return reinterpret_cast<EntryPoint>(symbol);
}

}  // namespace

PluginLibrary::~PluginLibrary() {
  if (handle_ != nullptr) dlclose(handle_);
}

bool PluginLibrary::Load(const std::string& path, std::string& error) {
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* reason = dlerror();
    error = "cannot load plug-in " + path + ": " + (reason != nullptr ? reason : "unknown error");
    return false;
  }
  fore_ = FindEntryPoint(handle_, "Fore");
  aft_ = FindEntryPoint(handle_, "Aft");
  if (fore_ == nullptr || aft_ == nullptr) {
    error = "plug-in " + path + " lacks " + (fore_ == nullptr ? "Fore" : "Aft");
    return false;
  }
  return true;
}

}  // namespace palvo::host
