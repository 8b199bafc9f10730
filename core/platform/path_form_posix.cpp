#include "core/platform/path_form.h"

namespace palvo {

bool HasFolder(const std::string& name) { return name.find('/') != std::string::npos; }

bool IsAbsolutePath(const std::string& path) { return path.starts_with('/'); }

}  // namespace palvo
