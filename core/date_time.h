#pragma once

#include <string>
#include <string_view>

#include "core/fields.h"

// Date-time text as both store layers read and write it. Stores keep
// "YYYY-MM-DD HH:MM:SS"; the engine's own date and time functions also give
// a bare date, fractional seconds, a "T" between date and time and a time
// zone suffix, and those are read as well.
namespace palvo {

// Reads "YYYY-MM-DD", optionally followed by " HH:MM", " HH:MM:SS" or
// " HH:MM:SS.fff" (any count of fraction digits; "T" may stand for the
// blank), optionally followed by "Z" or "+HH:MM"/"-HH:MM". The clock time is
// kept as written: a zone suffix is read past, not applied, and the fraction
// is dropped (dates are kept to the second). Anything else, and a value
// that is no day of the calendar, gives nullopt.
OptionalDateTime ParseDateTime(std::string_view text);

// True when the value is a day of the calendar (years 1 to 9999, the days
// each month has: no 2024-02-31, no year 0000) and a time of day.
bool IsDateTime(const DateTime& value);

// "YYYY-MM-DD HH:MM:SS".
std::string FormatDateTime(const DateTime& value);

}  // namespace palvo
