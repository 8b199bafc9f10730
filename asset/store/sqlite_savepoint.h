#pragma once

#include <string>

#include "asset/store/sqlite_database.h"

// A nested step inside a transaction of the asset data store, begun by the
// constructor and undone on destruction unless released: a statement that
// fails leaves nothing of itself, the rest of the transaction stays.
namespace palvo::asset {

class SqliteSavepoint {
 public:
  SqliteSavepoint(SqliteDatabase& database, std::string name);  // throws SqliteError
  ~SqliteSavepoint() { RollbackTo(); }
  SqliteSavepoint(const SqliteSavepoint&) = delete;
  SqliteSavepoint& operator=(const SqliteSavepoint&) = delete;

  void Release();  // throws SqliteError
  void RollbackTo() noexcept;

 private:
  SqliteDatabase& database_;
  std::string name_;
  bool active_ = false;
};

}  // namespace palvo::asset
