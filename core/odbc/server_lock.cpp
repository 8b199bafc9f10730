#include "core/odbc/server_lock.h"

#include <thread>

namespace palvo {

ServerLock::Result ServerLock::Take(OdbcDatabase& session, const std::string& name,
                                    std::chrono::seconds wait) {
  holder_.clear();
  problem_.clear();
  const std::optional<ServerLockSql> sql = ServerLockOf(session.engine());
  if (!sql) {
    problem_ = std::string("the engine ") + EngineName(session.engine()) + " has no server lock";
    return Result::kUnavailable;
  }
  std::string taken;
  try {
    if (sql->polls) {
      // Asked again every 100 ms until the wait is over.
      const auto until = std::chrono::steady_clock::now() + wait;
      while ((taken = QueryValue(session, sql->take, {name})) == "0" &&
             std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    } else {
      const auto count = sql->wait_in_ms
                             ? std::chrono::duration_cast<std::chrono::milliseconds>(wait).count()
                             : wait.count();
      taken = QueryValue(session, sql->take, {name, std::to_string(count)});
    }
  } catch (const DbError& error) {
    problem_ = "the server refused the lock: " + error.Text();
    return Result::kUnavailable;
  }
  if (taken == "1") return Result::kTaken;
  if (taken != "0") {
    problem_ = "the server took no lock (it answered " +
               (taken.empty() ? std::string("NULL") : taken) + ")";
    return Result::kUnavailable;
  }
  // Held: who holds it is only for the note, so a failed look-up names
  // no one.
  if (!sql->holder.empty()) {
    try {
      const std::string connection = QueryValue(session, sql->holder, {name});
      if (!connection.empty()) holder_ = "connection " + connection;
    } catch (const DbError&) {
    }
  }
  if (holder_.empty()) holder_ = "another session";
  return Result::kHeld;
}

}  // namespace palvo
