#include "asset/store/sqlite_database.h"

#include "asset/store/sqlite_error.h"
#include "core/odbc/dialect.h"
#include "core/row_statement.h"

namespace palvo::asset {

void SqliteDatabase::Open(const std::string& path) {
  Close();
  // The engine takes these two names for a new temporary database.
  if (path.empty() || path == ":memory:") {
    throw SqliteError(SQLITE_CANTOPEN, SQLITE_CANTOPEN, "no database file named");
  }
  // The engine reads a name starting "file:" as a URI, where "file:" or
  // "file:x?mode=memory" is a new temporary database. The setting always
  // names a file, so such a name is one in the working folder.
  const std::string file = path.starts_with("file:") ? "./" + path : path;
  // One thread at a time uses a connection, so the engine need not take the
  // connection's mutex around every call (a row's columns are many calls).
  sqlite3* raw = nullptr;
  int rc =
      sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  ConnectionPtr connection(raw);
  if (rc != SQLITE_OK) throw ConnectionError(raw);
  sqlite3_extended_result_codes(raw, 1);
  // A lock that another program (the hand-held synchronisation) holds for a
  // moment is waited for, up to a bound, before a read or write fails.
  sqlite3_busy_timeout(raw, busy_timeout_ms);
  // The engine opens a write-protected file read-only without complaint.
  if (sqlite3_db_readonly(raw, "main") == 1) {
    throw SqliteError(SQLITE_READONLY, SQLITE_READONLY, "the database file cannot be written");
  }
  // Opening reads nothing yet; reading the schema shows a file that is not a
  // database or that another connection holds locked.
  rc = sqlite3_exec(raw, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) throw ConnectionError(raw);
  connection_ = std::move(connection);
}

void SqliteDatabase::Close() noexcept {
  statements_.Clear();
  connection_.reset();
}

sqlite3* SqliteDatabase::Handle() const {
  if (!connection_) throw LayerError(SQLITE_MISUSE, "the database is not open");
  return connection_.get();
}

sqlite3_stmt* SqliteDatabase::Prepare(const std::string& sql) {
  return statements_.Get(Handle(), NativeSql(Engine::kSQLite, sql));
}

void SqliteDatabase::Run(sqlite3_stmt* statement) {
  int rc;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) {
    SqliteError error = ConnectionError(Handle());
    sqlite3_reset(statement);
    throw error;
  }
  sqlite3_reset(statement);
}

void SqliteDatabase::Execute(const std::string& sql) { Run(Prepare(sql)); }

void SqliteDatabase::Execute(const std::string& sql, std::int64_t value) {
  sqlite3_stmt* statement = Prepare(sql);
  if (sqlite3_bind_int64(statement, 1, value) != SQLITE_OK) throw ConnectionError(Handle());
  Run(statement);
}

void SqliteDatabase::Exec(const std::string& sql) {
  sqlite3* db = Handle();
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    throw ConnectionError(db);
  }
}

void SqliteDatabase::BeginTrans() { Exec("BEGIN"); }
void SqliteDatabase::CommitTrans() { Exec("COMMIT"); }

void SqliteDatabase::Rollback() noexcept {
  // Nothing to undo when the engine has already rolled the transaction back.
  if (connection_ && !sqlite3_get_autocommit(connection_.get())) {
    sqlite3_exec(connection_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

bool SqliteDatabase::InTransaction() const noexcept {
  return connection_ && !sqlite3_get_autocommit(connection_.get());
}

// Taken once per row: kept prepared like the row's own statements.
void SqliteDatabase::Savepoint(const char* name) { Execute(std::string("SAVEPOINT ") + name); }
void SqliteDatabase::Release(const char* name) { Execute(std::string("RELEASE ") + name); }

void SqliteDatabase::RollbackTo(const char* name) noexcept {
  if (!connection_) return;
  std::string sql = std::string("ROLLBACK TO ") + name + "; RELEASE " + name;
  sqlite3_exec(connection_.get(), sql.c_str(), nullptr, nullptr, nullptr);
}

}  // namespace palvo::asset
