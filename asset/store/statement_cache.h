#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <unordered_map>

#include "asset/store/sqlite_handles.h"

// Prepared statements by SQL text, so that a statement run once per row is
// prepared once per pass. Only statements are kept, never data. Statements
// whose text changes from row to row (numbers formatted into the text) would
// grow the cache without end, so the oldest is dropped beyond `capacity`.
namespace palvo::asset {

class StatementCache {
 public:
  explicit StatementCache(std::size_t capacity) : capacity_(capacity) {}

  // The statement for `sql` on `db`, reset and with no parameters bound.
  // A different connection than last time drops everything kept.
  // Throws SqliteError when the text does not prepare.
  sqlite3_stmt* Get(sqlite3* db, const std::string& sql);
  void Clear() noexcept;

 private:
  std::size_t capacity_;
  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, StatementPtr> statements_;
  std::deque<std::string> order_;  // oldest first
};

}  // namespace palvo::asset
