#pragma once

#include "asset/store/sqlite_database.h"

// One transaction on the asset data store, begun by the constructor and
// rolled back on destruction unless committed: one row's write, its new key
// and its hand-held flag stand or fall together.
namespace palvo::asset {

class SqliteTransaction {
 public:
  explicit SqliteTransaction(SqliteDatabase& database);  // throws SqliteError
  ~SqliteTransaction() { Rollback(); }
  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;

  void Commit();  // throws SqliteError; the transaction is over either way
  void Rollback() noexcept;

 private:
  SqliteDatabase& database_;
  bool active_ = false;
};

}  // namespace palvo::asset
