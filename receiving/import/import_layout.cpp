#include "receiving/import/import_layout.h"

#include "receiving/import/column_maps.h"

namespace palvo {

void LoadLayout(ImportTable table, ImportLayout& layout) {
  layout = ImportLayout{};
  VisitColumnMap(table, [&](const auto& map) {
    for (const auto& column : map.columns) {
      if (column.slot && column.field >= 0) {
        layout[*column.slot] = FieldSpec{column.field, column.width, true};
      }
    }
  });
}

}  // namespace palvo
