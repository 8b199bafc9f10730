#include <dlfcn.h>

#include "core/platform/dynamic_library.h"

namespace palvo {

bool DynamicLibrary::Open(const std::string& path, std::string& error) {
  Close();
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ != nullptr) return true;
  const char* reason = dlerror();
  error = reason != nullptr ? reason : "unknown error";
  return false;
}

DynamicLibrary::Function DynamicLibrary::Find(const char* name) const {
  if (handle_ == nullptr) return nullptr;
  dlerror();
  void* symbol = dlsym(handle_, name);
  if (dlerror() != nullptr) return nullptr;
  return reinterpret_cast<Function>(symbol);
}

void DynamicLibrary::Close() {
  if (handle_ != nullptr) dlclose(handle_);
  handle_ = nullptr;
}

}  // namespace palvo
