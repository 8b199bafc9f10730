#pragma once

#include <ctime>

// Local time as the report lines show it.
namespace palvo {

// The local calendar time of `seconds` since the epoch, and the zone's
// offset from UTC at that moment in seconds east (daylight saving time
// included).
std::tm LocalTime(std::time_t seconds, long& offset_seconds);

}  // namespace palvo
