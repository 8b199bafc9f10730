#include "core/date_time.h"

#include "core/format.h"

namespace palvo {
namespace {

// Reads exactly `count` digits at the front of `text`.
bool Digits(std::string_view& text, std::size_t count, int& value) {
  if (text.size() < count) return false;
  value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  text.remove_prefix(count);
  return true;
}

bool Skip(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

// "Z", "+HH:MM", "-HH:MM" or nothing, up to the end.
bool ZoneSuffix(std::string_view text) {
  if (text.empty()) return true;
  if (text == "Z" || text == "z") return true;
  if (text.front() != '+' && text.front() != '-') return false;
  text.remove_prefix(1);
  int hours = 0;
  int minutes = 0;
  return Digits(text, 2, hours) && Skip(text, ':') && Digits(text, 2, minutes) && text.empty() &&
         hours <= 14 && minutes <= 59;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

bool IsDateTime(const DateTime& value) {
  return value.year >= 1 && value.year <= 9999 && value.month >= 1 && value.month <= 12 &&
         value.day >= 1 && value.day <= DaysInMonth(value.year, value.month) && value.hour >= 0 &&
         value.hour <= 23 && value.minute >= 0 && value.minute <= 59 && value.second >= 0 &&
         value.second <= 59;
}

OptionalDateTime ParseDateTime(std::string_view text) {
  DateTime value;
  if (!Digits(text, 4, value.year) || !Skip(text, '-') || !Digits(text, 2, value.month) ||
      !Skip(text, '-') || !Digits(text, 2, value.day)) {
    return std::nullopt;
  }
  if (Skip(text, ' ') || Skip(text, 'T')) {
    if (!Digits(text, 2, value.hour) || !Skip(text, ':') || !Digits(text, 2, value.minute)) {
      return std::nullopt;
    }
    if (Skip(text, ':')) {
      if (!Digits(text, 2, value.second)) return std::nullopt;
      if (Skip(text, '.')) {
        std::size_t digits = 0;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
        if (digits == 0) return std::nullopt;
        text.remove_prefix(digits);
      }
    }
  }
  if (!ZoneSuffix(text)) return std::nullopt;
  if (!IsDateTime(value)) return std::nullopt;
  return value;
}

std::string FormatDateTime(const DateTime& value) {
  return Format("%04d-%02d-%02d %02d:%02d:%02d", value.year, value.month, value.day, value.hour,
                value.minute, value.second);
}

}  // namespace palvo
