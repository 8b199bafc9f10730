#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/odbc/odbc_api.h"

// One prepared statement run once for many rows with a parameter array
// (SQL_ATTR_PARAMSET_SIZE, column-wise binding): MariaDB Connector/ODBC
// sends the rows to the server's bulk execution in one round trip.
namespace palvo {

// The values of one parameter for every row of the array.
struct ArrayColumn {
  ColumnKind kind = ColumnKind::kText;
  std::vector<std::string> texts;     // kText, kDateTime ("YYYY-MM-DD HH:MM:SS")
  std::vector<std::int32_t> numbers;  // kLong, kShort
  std::vector<bool> nulls;            // empty: no row is NULL
};

// Runs the prepared `statement` for `rows` rows, each column holding a value
// a row. Throws DbError when the statement fails and also when the driver
// reports any row not processed or not written, so that one refused row
// fails the whole array. The statement is left without parameters and with
// a parameter set of one row, whether it succeeds or not.
void ExecuteArray(SQLHSTMT statement, const std::vector<ArrayColumn>& columns, std::size_t rows);

}  // namespace palvo
