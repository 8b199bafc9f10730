#include "receiving/import/block_codes.h"

#include <algorithm>

#include "core/text.h"

namespace palvo {

bool IsPlainCode(std::string_view code) {
  return std::all_of(code.begin(), code.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

std::string FoldedCode(std::string_view code) {
  const std::size_t end = code.find_last_not_of(' ');
  return ToLower(code.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

bool BlockCodes::Contains(std::string_view fold) const {
  return folds_.contains(std::string(fold));
}

bool BlockCodes::Fits(const std::string& code) const {
  if (!IsPlainCode(code)) return false;
  const std::string fold = FoldedCode(code);
  if (!Contains(fold)) return true;
  return std::find(codes_.begin(), codes_.end(), code) != codes_.end();
}

void BlockCodes::Add(const std::string& code) {
  if (folds_.insert(FoldedCode(code)).second) codes_.push_back(code);
}

std::string ListMarks(std::size_t count) {
  std::string marks;
  marks.reserve(count * 3);
  for (std::size_t i = 0; i < count; ++i) marks += i == 0 ? "?" : ", ?";
  return marks;
}

}  // namespace palvo
