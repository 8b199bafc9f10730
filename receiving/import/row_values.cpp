#include "receiving/import/row_values.h"

#include <cmath>

#include "core/text.h"

namespace palvo {

void SpaceIfEmpty(std::string& text) {
  if (text.empty()) text.push_back(' ');
}

std::int32_t Thousandths(double value) {
  return static_cast<std::int32_t>(std::trunc(value * 1000.0));
}

bool SameThousandths(std::int32_t stored, double value) {
  return static_cast<double>(stored) == value * 1000.0;
}

std::string StoredMessage(const std::string& message) {
  return message.substr(0, Utf8CutPosition(message, kStoredMessageLength));
}

}  // namespace palvo
