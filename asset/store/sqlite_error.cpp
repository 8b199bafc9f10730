#include "asset/store/sqlite_error.h"

#include <sqlite3.h>

namespace palvo::asset {

SqliteError ConnectionError(sqlite3* db) {
  if (db == nullptr) return SqliteError(SQLITE_NOMEM, SQLITE_NOMEM, sqlite3_errstr(SQLITE_NOMEM));
  int extended = sqlite3_extended_errcode(db);
  return SqliteError(extended & 0xff, extended, sqlite3_errmsg(db));
}

SqliteError LayerError(int code, std::string description) {
  return SqliteError(code, code, std::move(description));
}

}  // namespace palvo::asset
