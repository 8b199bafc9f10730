#include "asset/store/sqlite_error.h"

#include <sqlite3.h>

namespace palvo::asset {

bool SqliteError::IsStorageFault() const noexcept {
  switch (result_code_) {
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PROTOCOL:
    case SQLITE_PERM:
      return true;
    default:
      return false;
  }
}

SqliteError ConnectionError(sqlite3* db) {
  if (db == nullptr) return SqliteError(SQLITE_NOMEM, SQLITE_NOMEM, sqlite3_errstr(SQLITE_NOMEM));
  int extended = sqlite3_extended_errcode(db);
  return SqliteError(extended & 0xff, extended, sqlite3_errmsg(db));
}

SqliteError LayerError(int code, std::string description) {
  return SqliteError(code, code, std::move(description));
}

}  // namespace palvo::asset
