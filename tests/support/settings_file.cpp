#include "tests/support/settings_file.h"

#include <cstdlib>
#include <filesystem>

#include "core/platform/process.h"

namespace palvo::testing {
namespace {

std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\' || c == '"') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

}  // namespace

std::string SettingsText(const std::map<std::string, std::string>& values) {
  std::string text = "Windows Registry Editor Version 5.00\r\n\r\n";
  text += "[HKEY_LOCAL_MACHINE\\Software\\Tarnell, Inc.\\Palvo\\DataStore]\r\n";
  for (const auto& [name, value] : values) {
    text += "\"" + Escape(name) + "\"=\"" + Escape(value) + "\"\r\n";
  }
  return text;
}

SettingsFile::SettingsFile(const std::map<std::string, std::string>& values)
    : path_(dir_.File("registry.reg")) {
  if (const char* previous = std::getenv("PALVO_REGISTRY")) {
    had_previous_ = true;
    previous_ = previous;
  }
  Write(values);
  SetEnvironmentValue("PALVO_REGISTRY", path_);
}

SettingsFile::~SettingsFile() {
  if (had_previous_) {
    SetEnvironmentValue("PALVO_REGISTRY", previous_);
  } else {
    UnsetEnvironmentValue("PALVO_REGISTRY");
  }
}

void SettingsFile::Write(const std::map<std::string, std::string>& values) {
  WriteFile(path_, SettingsText(values));
  std::filesystem::permissions(
      path_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

}  // namespace palvo::testing
