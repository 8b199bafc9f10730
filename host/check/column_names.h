#pragma once

#include <string>
#include <vector>

#include "core/fields.h"
#include "core/odbc/odbc_database.h"

// What the check reads from a store without changing it.
namespace palvo::host {

// The result columns of "SELECT * FROM table WHERE 1=0", in order; throws
// DbError when the table cannot be read. `table` is one of the plug-in's own
// table names, never outside input.
std::vector<std::string> OdbcColumnNames(OdbcDatabase& database, const std::string& table);

// Every row of a query, values as text (NULL as empty); throws DbError.
std::vector<std::vector<std::string>> OdbcRows(OdbcDatabase& database, const std::string& sql);

// The names of a record class's columns, in the order they are bound.
std::vector<std::string> BoundColumns(Record& record);

}  // namespace palvo::host
