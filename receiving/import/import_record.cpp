#include "receiving/import/import_record.h"

#include "receiving/import/column_maps.h"
#include "receiving/import/import_fields.h"

namespace palvo {
namespace {

template <class Row>
Conversion ReadColumns(const ColumnMap<Row>& map, const ImportLayout& layout, std::string_view line,
                       ImportRecord& r, FileEncoding& encoding) {
  Conversion first;
  for (const ImportColumn<Row>& column : map.columns) {
    if (!column.slot) continue;
    const FieldSpec& spec = layout[*column.slot];
    if (auto text = std::get_if<std::string ImportRecord::*>(&column.record)) {
      Conversion c = GetTextField(line, spec.field, spec.width, spec.present, r.**text, encoding);
      // The refusal named is the one that comes first in the line.
      if (!c.ok && (first.ok || c.bad_offset < first.bad_offset)) first = c;
    } else if (auto number = std::get_if<std::int32_t ImportRecord::*>(&column.record)) {
      GetIntField(line, spec.field, spec.width, spec.present, r.**number, encoding);
    } else if (auto real = std::get_if<double ImportRecord::*>(&column.record)) {
      GetRealField(line, spec.field, spec.width, spec.present, r.**real, encoding);
    }
  }
  if (map.join_item_key != nullptr) map.join_item_key(r);
  return first;
}

}  // namespace

Conversion ReadRecordFields(ImportTable table, const ImportLayout& layout, std::string_view line,
                            ImportRecord& record, FileEncoding& encoding) {
  Conversion result;
  VisitColumnMap(
      table, [&](const auto& map) { result = ReadColumns(map, layout, line, record, encoding); });
  return result;
}

}  // namespace palvo
