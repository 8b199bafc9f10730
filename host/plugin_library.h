#pragma once

#include <cstdint>
#include <string>

// A loaded plug-in library and its two entry points.
namespace palvo::host {

using EntryPoint = std::int16_t (*)();

class PluginLibrary {
 public:
  PluginLibrary() = default;
  ~PluginLibrary();
  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;

  // Loads the library at `path` and finds Fore and Aft. On failure returns
  // false and sets `error` to a one-line message.
  bool Load(const std::string& path, std::string& error);

  EntryPoint fore() const { return fore_; }
  EntryPoint aft() const { return aft_; }

 private:
  void* handle_ = nullptr;
  EntryPoint fore_ = nullptr;
  EntryPoint aft_ = nullptr;
};

}  // namespace palvo::host
