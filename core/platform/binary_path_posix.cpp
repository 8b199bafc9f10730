#include <filesystem>
#include <system_error>

#include "core/platform/binary_path.h"

namespace palvo {

bool OwnBinaryPath(std::string& path, std::string& error) {
  std::error_code failure;
  std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", failure);
  if (failure) {
    error = "cannot find the conduit binary through /proc/self/exe: " + failure.message();
    return false;
  }
  path = binary.string();
  return true;
}

}  // namespace palvo
