#pragma once

#include <cstdint>
#include <string>

#include "asset/store/sqlite_handles.h"
#include "asset/store/statement_cache.h"

// The asset data store: one existing SQLite file, open for reading and
// writing. Every failure throws SqliteError.
namespace palvo::asset {

class SqliteDatabase {
 public:
  SqliteDatabase() = default;
  ~SqliteDatabase() = default;  // closes without throwing
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  // Opens an existing database file; never creates one. A missing file, a
  // file that is not a database, one that cannot be written, or one locked
  // by another connection fails here rather than at the first statement.
  void Open(const std::string& path);
  // How long a read or write waits for a lock held by another connection
  // before it fails: kBusyTimeoutMs unless a test shortens it.
  static constexpr int kBusyTimeoutMs = 10000;
  int busy_timeout_ms = kBusyTimeoutMs;
  bool IsOpen() const { return connection_ != nullptr; }
  void Close() noexcept;

  // Runs one action statement to its end.
  void Execute(const std::string& sql);
  // The same with one number bound to its only parameter, so that a
  // statement run for every row is prepared once.
  void Execute(const std::string& sql, std::int64_t value);

  // One transaction around several statements; without it every statement
  // commits on its own.
  void BeginTrans();
  void CommitTrans();
  void Rollback() noexcept;
  // True while a transaction is open; false also when the engine itself has
  // rolled it back after a failure of the disk or the lock.
  bool InTransaction() const noexcept;
  // A nested step inside the transaction that can be undone on its own.
  void Savepoint(const char* name);
  void Release(const char* name);
  void RollbackTo(const char* name) noexcept;  // and releases it

  // For the record layer: the open connection (throws when closed), and a
  // cached statement of this connection, reset and unbound ("select
  // @@identity as ID" runs as the connection's last inserted row id).
  sqlite3* Handle() const;
  sqlite3_stmt* Prepare(const std::string& sql);
  // Steps an action statement to its end and resets it.
  void Run(sqlite3_stmt* statement);

 private:
  void Exec(const std::string& sql);

  ConnectionPtr connection_;  // declared first, closed last
  StatementCache statements_{64};
};

}  // namespace palvo::asset
