#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// How the set-wise import matches the rows a block's query returns to the
// records that named them without knowing the engine's comparison. Every
// engine compares codes of printable ASCII exactly, without regard to case,
// or without trailing blanks, so codes it takes as equal fold to the same
// text. A block holds no two different codes with the same fold, and any
// other code is written in the plain form.
namespace palvo {

// A code of printable ASCII only.
bool IsPlainCode(std::string_view code);
// The code with ASCII letters lower-cased and without trailing blanks.
std::string FoldedCode(std::string_view code);

// The distinct folds a block has seen for one kind of code, each with the
// code that brought it.
class BlockCodes {
 public:
  // False when `code` is no plain code or another code has its fold.
  bool Fits(const std::string& code) const;
  // Adds a code that fits.
  void Add(const std::string& code);
  // The codes added, each once, in the order they were added.
  const std::vector<std::string>& Codes() const { return codes_; }
  bool Contains(std::string_view fold) const;

 private:
  std::vector<std::string> codes_;
  std::unordered_set<std::string> folds_;
};

// The statement list of `values`: padded to a power of two by repeating the
// last, so that the lists of a pass make few distinct statement texts.
template <class T>
std::vector<T> PaddedList(std::vector<T> values) {
  if (!values.empty()) values.resize(std::bit_ceil(values.size()), values.back());
  return values;
}
// `values` as padded lists of at most kMostInList values each: drivers
// handle smaller statements faster and with less memory.
inline constexpr std::size_t kMostInList = 512;
template <class T>
std::vector<std::vector<T>> PaddedLists(const std::vector<T>& values) {
  std::vector<std::vector<T>> lists;
  for (std::size_t done = 0; done < values.size(); done += kMostInList) {
    const auto begin = values.begin() + static_cast<std::ptrdiff_t>(done);
    const auto end =
        values.begin() + static_cast<std::ptrdiff_t>(std::min(values.size(), done + kMostInList));
    lists.push_back(PaddedList(std::vector<T>(begin, end)));
  }
  return lists;
}
// "?, ?, ?" for `count` values.
std::string ListMarks(std::size_t count);

}  // namespace palvo
