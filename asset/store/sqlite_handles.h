#pragma once

#include <sqlite3.h>

#include <memory>

// Owners of the engine's connection and statement handles. Neither deleter
// throws; a connection with statements still alive is closed once the last
// of them is finalised.
namespace palvo::asset {

struct ConnectionCloser {
  void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
};

using ConnectionPtr = std::unique_ptr<sqlite3, ConnectionCloser>;
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

}  // namespace palvo::asset
