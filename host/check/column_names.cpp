#include "host/check/column_names.h"

namespace palvo::host {
namespace {

OdbcHandle Execute(OdbcDatabase& database, const std::string& sql) {
  OdbcHandle statement = database.NewStatement();
  SQLRETURN rc =
      SQLExecDirect(statement.get(), reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())),
                    static_cast<SQLINTEGER>(sql.size()));
  CheckOdbc(rc, SQL_HANDLE_STMT, statement.get());
  return statement;
}

}  // namespace

std::vector<std::string> OdbcColumnNames(OdbcDatabase& database, const std::string& table) {
  OdbcHandle statement = Execute(database, "SELECT * FROM " + table + " WHERE 1=0");
  SQLSMALLINT count = 0;
  CheckOdbc(SQLNumResultCols(statement.get(), &count), SQL_HANDLE_STMT, statement.get());
  std::vector<std::string> names;
  for (SQLUSMALLINT column = 1; column <= count; ++column) {
    SQLCHAR name[256];
    SQLSMALLINT length = 0;
    SQLSMALLINT type = 0;
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
    SQLSMALLINT nullable = 0;
    CheckOdbc(SQLDescribeCol(statement.get(), column, name, sizeof name, &length, &type, &size,
                             &digits, &nullable),
              SQL_HANDLE_STMT, statement.get());
    names.emplace_back(reinterpret_cast<const char*>(name));
  }
  return names;
}

std::vector<std::vector<std::string>> OdbcRows(OdbcDatabase& database, const std::string& sql) {
  OdbcHandle statement = Execute(database, sql);
  SQLSMALLINT count = 0;
  CheckOdbc(SQLNumResultCols(statement.get(), &count), SQL_HANDLE_STMT, statement.get());
  std::vector<std::vector<std::string>> rows;
  for (;;) {
    SQLRETURN rc = SQLFetch(statement.get());
    if (rc == SQL_NO_DATA) break;
    CheckOdbc(rc, SQL_HANDLE_STMT, statement.get());
    std::vector<std::string> row;
    for (SQLUSMALLINT column = 1; column <= count; ++column) {
      char value[512];
      SQLLEN indicator = 0;
      CheckOdbc(SQLGetData(statement.get(), column, SQL_C_CHAR, value, sizeof value, &indicator),
                SQL_HANDLE_STMT, statement.get());
      row.emplace_back(indicator == SQL_NULL_DATA ? "" : value);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<std::string> BoundColumns(Record& record) {
  std::vector<std::string> names;
  for (const ColumnInfo& column : ListColumns(record)) {
    std::string name = column.name;
    // Bound by bracketed name in some classes: compare the bare name.
    if (name.size() > 2 && name.front() == '[' && name.back() == ']') {
      name = name.substr(1, name.size() - 2);
    }
    names.push_back(name);
  }
  return names;
}

}  // namespace palvo::host
