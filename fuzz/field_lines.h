#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/date_time.h"
#include "core/fields.h"

// The values of a row as a store hands them over, taken from the lines of a
// target's input: one line per column in the record's exchange order, a
// number as decimal digits (anything else reads as 0), a text as it stands,
// a date as the store's text (read by ParseDateTime, as the store layers
// read it). Lines that are left over serve as the looked-up texts.
namespace palvo::fuzz {

class FieldLines : public FieldExchange {
 public:
  explicit FieldLines(std::string_view text) : text_(text) {}

  // The next line; empty once the input is used up.
  std::string NextLine() {
    const std::size_t end = text_.find('\n');
    std::string line(text_.substr(0, end));
    text_.remove_prefix(end == std::string_view::npos ? text_.size() : end + 1);
    return line;
  }

  void Long(const char*, std::int32_t& value) override { value = Number<std::int32_t>(); }
  void Short(const char*, std::int16_t& value) override { value = Number<std::int16_t>(); }
  void Text(const char*, std::string& value) override { value = NextLine(); }
  void Date(const char*, OptionalDateTime& value) override { value = ParseDateTime(NextLine()); }

 private:
  template <class T>
  T Number() {
    const std::string line = NextLine();
    T value = 0;
    if (std::from_chars(line.data(), line.data() + line.size(), value).ec != std::errc()) return 0;
    return value;
  }

  std::string_view text_;
};

}  // namespace palvo::fuzz
