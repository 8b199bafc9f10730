#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace palvo {

// The columns a row's write leaves to the database (a new row) or writes as
// NULL (an edited row). Names compare bare and without regard to case.
class NullColumns {
 public:
  void Add(std::string_view name);
  bool Contains(std::string_view name) const;
  void Clear() { names_.clear(); }

 private:
  std::vector<std::string> names_;
};

}  // namespace palvo
