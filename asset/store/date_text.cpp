#include "asset/store/date_text.h"

#include <cstdio>

namespace palvo::asset {
namespace {

// Reads exactly `count` digits followed by `separator` ('\0': the end).
bool Field(const char*& p, int count, char separator, int& value) {
  value = 0;
  for (int i = 0; i < count; ++i, ++p) {
    if (*p < '0' || *p > '9') return false;
    value = value * 10 + (*p - '0');
  }
  if (*p != separator) return false;
  if (separator != '\0') ++p;
  return true;
}

}  // namespace

OptionalDateTime ParseDateText(const char* text) {
  DateTime value;
  const char* p = text;
  if (!Field(p, 4, '-', value.year) || !Field(p, 2, '-', value.month)) return std::nullopt;
  const char* day = p;
  if (!Field(p, 2, '\0', value.day)) {
    p = day;
    if (!Field(p, 2, ' ', value.day) || !Field(p, 2, ':', value.hour) ||
        !Field(p, 2, ':', value.minute) || !Field(p, 2, '\0', value.second)) {
      return std::nullopt;
    }
  }
  if (value.month < 1 || value.month > 12 || value.day < 1 || value.day > 31 || value.hour > 23 ||
      value.minute > 59 || value.second > 59) {
    return std::nullopt;
  }
  return value;
}

std::string FormatDateText(const DateTime& value) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", value.year, value.month,
                value.day, value.hour, value.minute, value.second);
  return text;
}

}  // namespace palvo::asset
