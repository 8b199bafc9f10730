#include "core/platform/local_time.h"

namespace palvo {

std::tm LocalTime(std::time_t seconds, long& offset_seconds) {
  std::tm local{};
  localtime_r(&seconds, &local);
  offset_seconds = local.tm_gmtoff;
  return local;
}

}  // namespace palvo
