#pragma once

#include <string>

// The text of a Windows error code, e.g. "Module not found. (error 126)".
namespace palvo {

std::string SystemErrorText(unsigned long code);

}  // namespace palvo
