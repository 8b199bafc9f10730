#include "asset/store/statement_cache.h"

#include "asset/store/sqlite_error.h"

namespace palvo::asset {

sqlite3_stmt* StatementCache::Get(sqlite3* db, const std::string& sql) {
  if (db != db_) {
    Clear();
    db_ = db;
  }
  if (auto found = statements_.find(sql); found != statements_.end()) {
    sqlite3_stmt* statement = found->second.get();
    sqlite3_reset(statement);  // returns the last step's error, already reported
    sqlite3_clear_bindings(statement);
    return statement;
  }
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr);
  StatementPtr statement(raw);
  if (rc != SQLITE_OK) throw ConnectionError(db);
  if (!statement) throw LayerError(SQLITE_MISUSE, "empty statement: " + sql);
  if (statements_.size() >= capacity_ && !order_.empty()) {
    statements_.erase(order_.front());
    order_.pop_front();
  }
  order_.push_back(sql);
  return statements_.emplace(sql, std::move(statement)).first->second.get();
}

void StatementCache::Clear() noexcept {
  statements_.clear();
  order_.clear();
  db_ = nullptr;
}

}  // namespace palvo::asset
