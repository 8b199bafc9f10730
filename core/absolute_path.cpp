#include "core/absolute_path.h"

#include "core/report.h"

namespace palvo {

Status RequireAbsolutePath(const char* setting, const std::string& value, Status failure) {
  if (value.starts_with('/')) return status::kOk;
  Note(std::string(setting) + " must be an absolute path, not \"" + value + "\": nothing was done");
  return failure;
}

}  // namespace palvo
