#pragma once

#include <cstdint>
#include <string>

#include "core/platform/dynamic_library.h"

// A loaded plug-in library and its two entry points.
namespace palvo::host {

using EntryPoint = std::int16_t (*)();

class PluginLibrary {
 public:
  PluginLibrary() = default;
  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;

  // Loads the library at `path` and finds Fore and Aft. On failure returns
  // false and sets `error` to a one-line message.
  bool Load(const std::string& path, std::string& error);

  EntryPoint fore() const { return fore_; }
  EntryPoint aft() const { return aft_; }

 private:
  DynamicLibrary library_;
  EntryPoint fore_ = nullptr;
  EntryPoint aft_ = nullptr;
};

}  // namespace palvo::host
