#pragma once

#include <string>

// A shared library loaded into this process (a .so here, a DLL on Windows).
namespace palvo {

class DynamicLibrary {
 public:
  using Function = void (*)();

  DynamicLibrary() = default;
  ~DynamicLibrary() { Close(); }
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  // Loads the library at `path`. On failure returns false and sets `error`
  // to the system's reason.
  bool Open(const std::string& path, std::string& error);
  bool IsOpen() const { return handle_ != nullptr; }
  // The exported function `name`, or nullptr when the library has none.
  Function Find(const char* name) const;
  void Close();

 private:
  void* handle_ = nullptr;
};

}  // namespace palvo
