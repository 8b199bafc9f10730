#include "core/odbc/param_array.h"

#include <algorithm>
#include <string>

#include "core/odbc/db_error.h"
#include "core/odbc/odbc_database.h"

namespace palvo {
namespace {

// One parameter's storage, contiguous as column-wise binding reads it.
struct BoundArray {
  std::vector<char> text;  // rows of `width` bytes
  SQLLEN width = 0;
  std::vector<SQLINTEGER> numbers;
  std::vector<SQLSMALLINT> smalls;
  std::vector<SQLLEN> indicators;
};

void Fill(const ArrayColumn& column, std::size_t rows, BoundArray& bound) {
  bound.indicators.assign(rows, 0);
  const auto is_null = [&](std::size_t row) { return !column.nulls.empty() && column.nulls[row]; };
  if (column.kind == ColumnKind::kText || column.kind == ColumnKind::kDateTime) {
    std::size_t longest = 0;
    for (std::size_t row = 0; row < rows; ++row) {
      longest = std::max(longest, column.texts[row].size());
    }
    bound.width = static_cast<SQLLEN>(longest + 1);
    bound.text.assign(rows * (longest + 1), '\0');
    for (std::size_t row = 0; row < rows; ++row) {
      const std::string& text = column.texts[row];
      std::copy(text.begin(), text.end(),
                bound.text.begin() + static_cast<std::ptrdiff_t>(row * (longest + 1)));
      bound.indicators[row] = is_null(row) ? SQL_NULL_DATA : static_cast<SQLLEN>(text.size());
    }
    return;
  }
  if (column.kind == ColumnKind::kLong) {
    bound.numbers.assign(column.numbers.begin(),
                         column.numbers.begin() + static_cast<std::ptrdiff_t>(rows));
  } else {
    bound.smalls.resize(rows);
    for (std::size_t row = 0; row < rows; ++row) {
      bound.smalls[row] = static_cast<SQLSMALLINT>(column.numbers[row]);
    }
  }
  for (std::size_t row = 0; row < rows; ++row) {
    if (is_null(row)) bound.indicators[row] = SQL_NULL_DATA;
  }
}

void Bind(SQLHSTMT statement, SQLUSMALLINT number, ColumnKind kind, BoundArray& bound) {
  SQLRETURN rc = SQL_SUCCESS;
  switch (kind) {
    case ColumnKind::kLong:
      rc = SQLBindParameter(statement, number, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 10, 0,
                            bound.numbers.data(), 0, bound.indicators.data());
      break;
    case ColumnKind::kShort:
      rc = SQLBindParameter(statement, number, SQL_PARAM_INPUT, SQL_C_SSHORT, SQL_SMALLINT, 5, 0,
                            bound.smalls.data(), 0, bound.indicators.data());
      break;
    case ColumnKind::kText:
      rc = SQLBindParameter(statement, number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                            static_cast<SQLULEN>(std::max<SQLLEN>(1, bound.width - 1)), 0,
                            bound.text.data(), bound.width, bound.indicators.data());
      break;
    case ColumnKind::kDateTime:
      rc = SQLBindParameter(statement, number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_TYPE_TIMESTAMP, 19,
                            0, bound.text.data(), bound.width, bound.indicators.data());
      break;
  }
  CheckOdbc(rc, SQL_HANDLE_STMT, statement);
}

void SetAttribute(SQLHSTMT statement, SQLINTEGER attribute, SQLPOINTER value) {
  CheckOdbc(SQLSetStmtAttr(statement, attribute, value, 0), SQL_HANDLE_STMT, statement);
}

// A row status no driver gives: the SQLite driver fills the count of rows
// processed and no status, so a row left so is taken as written when the
// statement succeeded.
constexpr SQLUSMALLINT kNotReported = 0xFFFF;

// The same for the count of rows processed.
constexpr SQLULEN kNoCount = ~SQLULEN{0};

bool Written(SQLUSMALLINT status) {
  return status == SQL_PARAM_SUCCESS || status == SQL_PARAM_SUCCESS_WITH_INFO ||
         status == kNotReported;
}

// Puts the statement back to one row without parameters; never throws.
void Unbind(SQLHSTMT statement) noexcept {
  SQLFreeStmt(statement, SQL_CLOSE);
  SQLFreeStmt(statement, SQL_RESET_PARAMS);
  SQLSetStmtAttr(statement, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN{1}), 0);
  SQLSetStmtAttr(statement, SQL_ATTR_PARAM_STATUS_PTR, nullptr, 0);
  SQLSetStmtAttr(statement, SQL_ATTR_PARAMS_PROCESSED_PTR, nullptr, 0);
}

}  // namespace

void ExecuteArray(SQLHSTMT statement, const std::vector<ArrayColumn>& columns, std::size_t rows) {
  if (rows == 0) return;
  std::vector<BoundArray> bound(columns.size());
  std::vector<SQLUSMALLINT> statuses(rows, kNotReported);
  SQLULEN processed = kNoCount;
  try {
    CheckOdbc(SQLFreeStmt(statement, SQL_RESET_PARAMS), SQL_HANDLE_STMT, statement);
    for (std::size_t i = 0; i < columns.size(); ++i) {
      Fill(columns[i], rows, bound[i]);
      Bind(statement, static_cast<SQLUSMALLINT>(i + 1), columns[i].kind, bound[i]);
    }
    SetAttribute(statement, SQL_ATTR_PARAM_BIND_TYPE,
                 reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_PARAM_BIND_BY_COLUMN)));
    SetAttribute(statement, SQL_ATTR_PARAMSET_SIZE,
                 reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(rows)));
    SetAttribute(statement, SQL_ATTR_PARAM_STATUS_PTR, statuses.data());
    SetAttribute(statement, SQL_ATTR_PARAMS_PROCESSED_PTR, &processed);
    CheckOdbc(SQLExecute(statement), SQL_HANDLE_STMT, statement);
  } catch (...) {
    Unbind(statement);
    throw;
  }
  Unbind(statement);
  // A driver may report success for the array and an error for a row.
  for (std::size_t row = 0; row < rows; ++row) {
    if (row >= processed || !Written(statuses[row])) {
      throw DbError(SQL_ERROR, "The driver did not write row " + std::to_string(row + 1) +
                                   " of the " + std::to_string(rows) +
                                   " rows sent with one statement");
    }
  }
}

}  // namespace palvo
