#include "asset/store/sqlite_transaction.h"

namespace palvo::asset {

SqliteTransaction::SqliteTransaction(SqliteDatabase& database) : database_(database) {
  database_.BeginTrans();
  active_ = true;
}

void SqliteTransaction::Commit() {
  try {
    database_.CommitTrans();
  } catch (...) {
    Rollback();
    throw;
  }
  active_ = false;
}

void SqliteTransaction::Rollback() noexcept {
  if (active_) database_.Rollback();
  active_ = false;
}

}  // namespace palvo::asset
