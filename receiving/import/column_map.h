#pragma once

#include <span>

#include "receiving/import/import_column.h"
#include "receiving/import/import_record.h"

namespace palvo {

// The columns of one kind, in the order they are read, and the hook that
// joins its item key from the item number and the unit of measure.
template <class Row>
struct ColumnMap {
  std::span<const ImportColumn<Row>> columns;
  void (*join_item_key)(ImportRecord& record) = nullptr;
};

}  // namespace palvo
