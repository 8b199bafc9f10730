#pragma once

#include <string>

// Where the running program's own file is.
namespace palvo {

// The full path of the running program. On failure returns false and sets
// `error` to a one-line message.
bool OwnBinaryPath(std::string& path, std::string& error);

}  // namespace palvo
