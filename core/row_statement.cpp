#include "core/row_statement.h"

#include <algorithm>

#include "core/text.h"

namespace palvo {
namespace {

std::string Quoted(std::string_view name, const IdentifierQuotes& quotes) {
  return quotes.open + std::string(BareColumnName(name)) + quotes.close;
}

}  // namespace

RowStatement InsertStatement(std::string_view table, const std::vector<ColumnInfo>& columns,
                             const NullColumns& null, const IdentifierQuotes& quotes) {
  RowStatement statement;
  std::string names;
  std::string marks;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (null.Contains(columns[i].name)) continue;
    if (!names.empty()) {
      names += ", ";
      marks += ", ";
    }
    names += Quoted(columns[i].name, quotes);
    marks += "?";
    statement.values.push_back({i, BoundValue::Source::kCurrent});
  }
  statement.sql =
      "INSERT INTO " + Quoted(table, quotes) + " (" + names + ") VALUES (" + marks + ")";
  return statement;
}

std::string MultiRowInsert(const RowStatement& one_row, std::size_t rows) {
  static constexpr std::string_view kValues = " VALUES ";
  const std::size_t at = one_row.sql.rfind(kValues);
  const std::string group = one_row.sql.substr(at + kValues.size());
  std::string sql = one_row.sql;
  sql.reserve(sql.size() + (rows - 1) * (group.size() + 2));
  for (std::size_t i = 1; i < rows; ++i) sql += ", " + group;
  return sql;
}

RowStatement UpdateStatement(std::string_view table, const std::vector<ColumnInfo>& columns,
                             const std::vector<std::size_t>& changed, const NullColumns& null,
                             std::size_t key, const IdentifierQuotes& quotes) {
  RowStatement statement;
  std::string assignments;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    bool is_null = null.Contains(columns[i].name);
    if (!is_null && std::find(changed.begin(), changed.end(), i) == changed.end()) continue;
    if (!assignments.empty()) assignments += ", ";
    assignments += Quoted(columns[i].name, quotes) + " = ?";
    statement.values.push_back(
        {i, is_null ? BoundValue::Source::kNull : BoundValue::Source::kCurrent});
  }
  if (statement.values.empty()) return statement;  // nothing changed
  statement.values.push_back({key, BoundValue::Source::kKeyAtEdit});
  statement.sql = "UPDATE " + Quoted(table, quotes) + " SET " + assignments + " WHERE " +
                  Quoted(columns[key].name, quotes) + " = ?";
  return statement;
}

}  // namespace palvo
