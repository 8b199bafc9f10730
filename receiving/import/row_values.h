#pragma once

#include <cstdint>
#include <string>

#include "receiving/import/column_map.h"
#include "receiving/import/import_record.h"

// How the current record's values meet the columns of a row, by the rules of
// the kind's column map: what a new row receives, which columns decide that a
// found row is up to date, and how they are rewritten when it is not.
namespace palvo {

// An empty text is stored as a single blank.
void SpaceIfEmpty(std::string& text);

// Retail prices and costs are stored as whole thousandths, truncated toward
// zero (0.125 gives 125, 0.0009 gives 0).
std::int32_t Thousandths(double value);
// Compared against the product itself, not the truncated one.
bool SameThousandths(std::int32_t stored, double value);

// Messages are stored and compared as their first 250 characters.
inline constexpr std::size_t kStoredMessageLength = 250;
std::string StoredMessage(const std::string& message);

// Blank substitution on both sides of every blank-if-empty column.
template <class Row>
void SpaceIfEmpty(const ColumnMap<Row>& map, ImportRecord& r, Row& row) {
  for (const ImportColumn<Row>& column : map.columns) {
    if (column.rule != ColumnRule::kBlankIfEmpty && column.rule != ColumnRule::kMessage) continue;
    SpaceIfEmpty(r.*std::get<std::string ImportRecord::*>(column.record));
    SpaceIfEmpty(row.*std::get<std::string Row::*>(column.row));
  }
}

namespace column_detail {

// Whether the row's member of a compared column holds the record's value.
template <class Row>
bool Matches(const ImportColumn<Row>& column, const ImportRecord& r, const Row& row) {
  if (auto text = std::get_if<std::string Row::*>(&column.row)) {
    const std::string& value = r.*std::get<std::string ImportRecord::*>(column.record);
    return column.rule == ColumnRule::kMessage ? row.**text == StoredMessage(value)
                                               : row.**text == value;
  }
  if (auto number = std::get_if<std::int32_t Row::*>(&column.row)) {
    if (column.rule == ColumnRule::kThousandths) {
      return SameThousandths(row.**number, r.*std::get<double ImportRecord::*>(column.record));
    }
    return row.**number == r.*std::get<std::int32_t ImportRecord::*>(column.record);
  }
  return true;  // kept by the record only
}

// Writes the record's value into the row's member, by the column's rule.
template <class Row>
void Assign(const ImportColumn<Row>& column, const ImportRecord& r, Row& row) {
  if (auto text = std::get_if<std::string Row::*>(&column.row)) {
    const std::string& value = r.*std::get<std::string ImportRecord::*>(column.record);
    row.** text = column.rule == ColumnRule::kMessage ? StoredMessage(value) : value;
  } else if (auto number = std::get_if<std::int32_t Row::*>(&column.row)) {
    row.** number = column.rule == ColumnRule::kThousandths
                        ? Thousandths(r.*std::get<double ImportRecord::*>(column.record))
                        : r.*std::get<std::int32_t ImportRecord::*>(column.record);
  }
}

}  // namespace column_detail

// True when every compared column of the row holds the record's value.
template <class Row>
bool IsUpToDate(const ColumnMap<Row>& map, const ImportRecord& r, const Row& row) {
  for (const ImportColumn<Row>& column : map.columns) {
    if (column.rule != ColumnRule::kKeyOnAdd && !column_detail::Matches(column, r, row)) {
      return false;
    }
  }
  return true;
}

// Rewrites the compared columns of a found row.
template <class Row>
void AssignCompared(const ColumnMap<Row>& map, const ImportRecord& r, Row& row) {
  for (const ImportColumn<Row>& column : map.columns) {
    if (column.rule != ColumnRule::kKeyOnAdd) column_detail::Assign(column, r, row);
  }
}

// Every column of a new row, its keys included; the row is not deleted.
template <class Row>
void FillNewRow(const ColumnMap<Row>& map, const ImportRecord& r, Row& row) {
  for (const ImportColumn<Row>& column : map.columns) column_detail::Assign(column, r, row);
  row.DeletedRecord = 0;
}

}  // namespace palvo
