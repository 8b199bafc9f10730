#pragma once

#include <cstdio>
#include <memory>

namespace palvo::asset {

// Owner of an open file; closes it without looking at the result. Where the
// result matters (a written file), release it and close it by hand.
struct FileCloser {
  void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace palvo::asset
