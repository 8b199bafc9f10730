#pragma once

#include <string>

// printf-style formatting into a string of any length: nothing is cut.
namespace palvo {

// The format attribute of a printf-style function. GCC takes gnu_printf
// (C99 formats on MinGW as well); clang, which builds the fuzz targets,
// knows it only as printf.
#if defined(__clang__)
#define PALVO_PRINTF_FORMAT(format_index, first_argument) \
  __attribute__((format(printf, format_index, first_argument)))
#else
#define PALVO_PRINTF_FORMAT(format_index, first_argument) \
  __attribute__((format(gnu_printf, format_index, first_argument)))
#endif

std::string Format(const char* format, ...) PALVO_PRINTF_FORMAT(1, 2);

}  // namespace palvo
