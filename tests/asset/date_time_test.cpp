// Date-time text as both store layers read and write it.
#include "core/date_time.h"

#include <gtest/gtest.h>

#include <string>

namespace palvo {
namespace {

struct DateCase {
  const char* text;
  OptionalDateTime value;
};

TEST(DateTimeText, ReadsEveryFormTheEngineWrites) {
  const DateCase cases[] = {
      {"2024-03-01 10:00:00", DateTime{2024, 3, 1, 10, 0, 0}},
      {"2024-03-01 10:00:00.500", DateTime{2024, 3, 1, 10, 0, 0}},
      {"2024-03-01 10:00:00.123456789", DateTime{2024, 3, 1, 10, 0, 0}},
      {"2024-03-01T10:20:30", DateTime{2024, 3, 1, 10, 20, 30}},
      {"2024-03-01T10:20:30.125Z", DateTime{2024, 3, 1, 10, 20, 30}},
      {"2024-03-01 10:20:30Z", DateTime{2024, 3, 1, 10, 20, 30}},
      {"2024-03-01 00:30:00+02:00", DateTime{2024, 3, 1, 0, 30, 0}},
      {"2024-03-01 23:30:00-05:30", DateTime{2024, 3, 1, 23, 30, 0}},
      {"2024-03-01 10:20", DateTime{2024, 3, 1, 10, 20, 0}},
      {"2024-03-01", DateTime{2024, 3, 1, 0, 0, 0}},
      {"2024-03-01Z", DateTime{2024, 3, 1, 0, 0, 0}},
      {"2024-02-29", DateTime{2024, 2, 29, 0, 0, 0}},
      {"2000-02-29", DateTime{2000, 2, 29, 0, 0, 0}},
      {"0001-01-01", DateTime{1, 1, 1, 0, 0, 0}},
      {"2024-12-31 23:59:59", DateTime{2024, 12, 31, 23, 59, 59}},
      // Still no date and time.
      {"", std::nullopt},
      {"next Tuesday", std::nullopt},
      {"2024-3-1", std::nullopt},
      {"2024-13-01", std::nullopt},
      {"2024-02-32 10:00:00", std::nullopt},
      // Days the month has not, and the year 0000.
      {"2024-02-31", std::nullopt},
      {"2023-02-29 10:00:00", std::nullopt},
      {"1900-02-29", std::nullopt},
      {"2024-04-31", std::nullopt},
      {"0000-01-01 00:00:00", std::nullopt},
      {"0000-00-00 00:00:00", std::nullopt},
      {"2024-03-01 24:00:00", std::nullopt},
      {"2024-03-01 10:60:00", std::nullopt},
      {"2024-03-01 10:00:00.", std::nullopt},
      {"2024-03-01 10:00:00 ", std::nullopt},
      {"2024-03-01 10:00:00+2", std::nullopt},
      {"2024-03-01 10:00:00 garbage", std::nullopt},
      {"10:00:00", std::nullopt},
      {"1709287200", std::nullopt},
  };
  for (const DateCase& c : cases) {
    EXPECT_EQ(ParseDateTime(c.text), c.value) << "[" << c.text << "]";
  }
  EXPECT_EQ(ParseDateTime(std::string("2024-03-01\0 10:00:00", 20)), std::nullopt);
}

TEST(DateTimeText, WritesTheStoredFormAndReadsItBack) {
  const DateTime value{2024, 2, 29, 23, 59, 58};
  EXPECT_EQ(FormatDateTime(value), "2024-02-29 23:59:58");
  EXPECT_EQ(FormatDateTime(DateTime{5, 1, 2, 3, 4, 5}), "0005-01-02 03:04:05");
  EXPECT_EQ(ParseDateTime(FormatDateTime(value)), value);
}

}  // namespace
}  // namespace palvo
