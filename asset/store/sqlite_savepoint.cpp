#include "asset/store/sqlite_savepoint.h"

#include <utility>

namespace palvo::asset {

SqliteSavepoint::SqliteSavepoint(SqliteDatabase& database, std::string name)
    : database_(database), name_(std::move(name)) {
  database_.Savepoint(name_.c_str());
  active_ = true;
}

void SqliteSavepoint::Release() {
  database_.Release(name_.c_str());
  active_ = false;
}

void SqliteSavepoint::RollbackTo() noexcept {
  if (active_) database_.RollbackTo(name_.c_str());
  active_ = false;
}

}  // namespace palvo::asset
