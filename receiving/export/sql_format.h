#pragma once

#include <string>

namespace palvo {

// A statement formatted printf-style from table names and numbers.
__attribute__((format(gnu_printf, 1, 2))) std::string FormatSql(const char* format, ...);

}  // namespace palvo
