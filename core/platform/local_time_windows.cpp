#include <time.h>

#include "core/platform/local_time.h"

namespace palvo {

// The run time has no tm_gmtoff: the offset is the local calendar time read
// back as if it were UTC, less the moment itself.
std::tm LocalTime(std::time_t seconds, long& offset_seconds) {
  std::tm local{};
  localtime_s(&local, &seconds);
  std::tm as_utc = local;
  offset_seconds = static_cast<long>(_mkgmtime(&as_utc) - seconds);
  return local;
}

}  // namespace palvo
