#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/fields.h"
#include "core/null_columns.h"

// The write statements of both store layers, built once from a record's
// column declaration: the INSERT of a new row and the UPDATE of the columns
// an edited row changed. Each layer only binds the listed values and runs
// the text.
namespace palvo {

// How a layer writes an identifier: "[", "]" on the asset store, the
// driver's quote character on both sides over ODBC.
struct IdentifierQuotes {
  std::string open;
  std::string close;
};

// One parameter of a write statement, in order.
struct BoundValue {
  enum class Source {
    kCurrent,    // the column's value now
    kNull,       // NULL
    kKeyAtEdit,  // the key column's value when the row was taken into edit
  };
  std::size_t column;  // 0-based, exchange order
  Source source;
};

struct RowStatement {
  std::string sql;  // empty: nothing to write
  std::vector<BoundValue> values;
};

// Every column but the null ones, which the database fills (the key).
RowStatement InsertStatement(std::string_view table, const std::vector<ColumnInfo>& columns,
                             const NullColumns& null, const IdentifierQuotes& quotes);

// The insert of `rows` rows in one statement: the values of `one_row`
// (an InsertStatement) repeated for each row, in order.
std::string MultiRowInsert(const RowStatement& one_row, std::size_t rows);

// The changed columns and the null ones, found by the key's value at edit;
// an empty statement when there is nothing to write.
RowStatement UpdateStatement(std::string_view table, const std::vector<ColumnInfo>& columns,
                             const std::vector<std::size_t>& changed, const NullColumns& null,
                             std::size_t key, const IdentifierQuotes& quotes);

// The query that reads the key of the row added last, as the application
// writes it.
inline constexpr char kIdentityQuery[] = "select @@identity as ID";

}  // namespace palvo
