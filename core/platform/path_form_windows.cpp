#include "core/platform/path_form.h"

namespace palvo {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

bool HasFolder(const std::string& name) { return name.find_first_of("/\\:") != std::string::npos; }

bool IsAbsolutePath(const std::string& path) {
  if (!path.empty() && IsSeparator(path[0])) return true;
  const bool drive = path.size() >= 3 &&
                     ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
                     path[1] == ':';
  return drive && IsSeparator(path[2]);
}

}  // namespace palvo
