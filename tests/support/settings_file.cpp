#include "tests/support/settings_file.h"

#include <stdlib.h>
#include <sys/stat.h>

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
  if (const char* previous = getenv("PALVO_REGISTRY")) {
    had_previous_ = true;
    previous_ = previous;
  }
  Write(values);
  setenv("PALVO_REGISTRY", path_.c_str(), 1);
}

SettingsFile::~SettingsFile() {
  if (had_previous_) {
    setenv("PALVO_REGISTRY", previous_.c_str(), 1);
  } else {
    unsetenv("PALVO_REGISTRY");
  }
}

void SettingsFile::Write(const std::map<std::string, std::string>& values) {
  WriteFile(path_, SettingsText(values));
  chmod(path_.c_str(), 0600);
}

}  // namespace palvo::testing
