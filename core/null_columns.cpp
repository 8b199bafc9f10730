#include "core/null_columns.h"

#include <algorithm>

#include "core/fields.h"
#include "core/text.h"

namespace palvo {

void NullColumns::Add(std::string_view name) { names_.emplace_back(BareColumnName(name)); }

bool NullColumns::Contains(std::string_view name) const {
  std::string_view bare = BareColumnName(name);
  return std::any_of(names_.begin(), names_.end(),
                     [&](const std::string& n) { return EqualsIgnoringCase(n, bare); });
}

}  // namespace palvo
