#pragma once

#include <string>

// printf-style formatting into a string of any length: nothing is cut.
namespace palvo {

std::string Format(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));

}  // namespace palvo
