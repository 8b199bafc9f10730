#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Paths are UTF-8 text everywhere in the plug-ins. std::filesystem reads a
// plain std::string in the system's narrow code page on Windows, which
// cannot hold every name ("C:\Users\Jürgen"), so paths go to and from it as
// UTF-8 explicitly.
namespace palvo {

inline std::filesystem::path PathFromUtf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string Utf8FromPath(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace palvo
