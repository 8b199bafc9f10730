#include <windows.h>

#include <algorithm>

#include "core/platform/dynamic_library.h"
#include "core/platform/system_error.h"
#include "core/platform/wide_text.h"

namespace palvo {

bool DynamicLibrary::Open(const std::string& path, std::string& error) {
  Close();
  // The loader wants backslashes in a path.
  std::string native = path;
  std::replace(native.begin(), native.end(), '/', '\\');
  handle_ = LoadLibraryW(WideFromUtf8(native).c_str());
  if (handle_ != nullptr) return true;
  error = SystemErrorText(GetLastError());
  return false;
}

DynamicLibrary::Function DynamicLibrary::Find(const char* name) const {
  if (handle_ == nullptr) return nullptr;
  FARPROC address = GetProcAddress(static_cast<HMODULE>(handle_), name);
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}

void DynamicLibrary::Close() {
  if (handle_ != nullptr) FreeLibrary(static_cast<HMODULE>(handle_));
  handle_ = nullptr;
}

}  // namespace palvo
