#include "receiving/import/import_record.h"

#include "receiving/import/column_maps.h"
#include "receiving/import/import_fields.h"

namespace palvo {
namespace {

template <class Row>
void ReadColumns(const ColumnMap<Row>& map, const ImportLayout& layout, std::string_view line,
                 ImportRecord& r) {
  for (const ImportColumn<Row>& column : map.columns) {
    if (!column.slot) continue;
    const FieldSpec& spec = layout[*column.slot];
    if (auto text = std::get_if<std::string ImportRecord::*>(&column.record)) {
      GetTextField(line, spec.field, spec.width, spec.present, r.**text);
    } else if (auto number = std::get_if<std::int32_t ImportRecord::*>(&column.record)) {
      GetIntField(line, spec.field, spec.width, spec.present, r.**number);
    } else if (auto real = std::get_if<double ImportRecord::*>(&column.record)) {
      GetRealField(line, spec.field, spec.width, spec.present, r.**real);
    }
  }
  if (map.join_item_key != nullptr) map.join_item_key(r);
}

}  // namespace

void ReadRecordFields(ImportTable table, const ImportLayout& layout, std::string_view line,
                      ImportRecord& record) {
  VisitColumnMap(table, [&](const auto& map) { ReadColumns(map, layout, line, record); });
}

}  // namespace palvo
