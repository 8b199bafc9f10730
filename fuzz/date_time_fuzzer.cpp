// The date-time text that other programs store and both store layers read
// back: "YYYY-MM-DD", a time, fractions, "T", zone suffixes.
//
// Input: the text as it stands.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/date_time.h"
#include "fuzz/fuzz_check.h"

namespace palvo::fuzz {
namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace
}  // namespace palvo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace palvo;
  using namespace palvo::fuzz;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const OptionalDateTime value = ParseDateTime(text);
  if (!value) return 0;
  const DateTime& v = *value;
  Require(v.year >= 0 && v.year <= 9999, "a year has four digits");
  Require(v.month >= 1 && v.month <= 12, "a month is 1 to 12");
  Require(v.day >= 1 && v.day <= 31, "a day is 1 to 31");
  Require(v.hour >= 0 && v.hour <= 23 && v.minute >= 0 && v.minute <= 59 && v.second >= 0 &&
              v.second <= 59,
          "a time of day is 00:00:00 to 23:59:59");
  if (kCheckCalendarDate) {
    Require(v.year >= 1, "there is no year 0");
    Require(v.day <= DaysInMonth(v.year, v.month), "the day is one of its month");
  }
  const std::string stored = FormatDateTime(v);
  Require(stored.size() == 19, "the stored form is YYYY-MM-DD HH:MM:SS");
  Require(text.substr(0, 10) == std::string_view(stored).substr(0, 10),
          "the date is read as it is written");
  if (text.size() >= 16 && (text[10] == ' ' || text[10] == 'T') && text[13] == ':') {
    Require(text.substr(11, 5) == std::string_view(stored).substr(11, 5),
            "the hour and minute are read as written");
  }
  Require(ParseDateTime(stored) == value, "the stored form reads back as the same date and time");
  return 0;
}
