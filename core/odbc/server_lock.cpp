#include "core/odbc/server_lock.h"

#include <thread>

namespace palvo {

std::string QueryValue(OdbcDatabase& session, const std::string& sql,
                       const std::vector<std::string>& params) {
  OdbcHandle statement = session.NewStatement();
  SQLHSTMT handle = statement.get();
  std::string text = sql;
  CheckOdbc(SQLPrepare(handle, reinterpret_cast<SQLCHAR*>(text.data()),
                       static_cast<SQLINTEGER>(text.size())),
            SQL_HANDLE_STMT, handle);
  std::vector<std::string> values = params;
  std::vector<SQLLEN> lengths(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    lengths[i] = static_cast<SQLLEN>(values[i].size());
    CheckOdbc(SQLBindParameter(handle, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT,
                               SQL_C_CHAR, SQL_VARCHAR, values[i].size() + 1, 0, values[i].data(),
                               static_cast<SQLLEN>(values[i].size()), &lengths[i]),
              SQL_HANDLE_STMT, handle);
  }
  CheckOdbc(SQLExecute(handle), SQL_HANDLE_STMT, handle);
  // SQL Server answers the DECLARE and EXEC with results of their own first.
  SQLRETURN fetched;
  while ((fetched = SQLFetch(handle)) == SQL_ERROR || fetched == SQL_NO_DATA) {
    if (fetched == SQL_ERROR) CheckOdbc(fetched, SQL_HANDLE_STMT, handle);
    const SQLRETURN more = SQLMoreResults(handle);
    if (more == SQL_NO_DATA) return std::string();
    CheckOdbc(more, SQL_HANDLE_STMT, handle);
  }
  char buffer[512] = {};
  SQLLEN length = 0;
  CheckOdbc(SQLGetData(handle, 1, SQL_C_CHAR, buffer, sizeof buffer, &length), SQL_HANDLE_STMT,
            handle);
  if (length == SQL_NULL_DATA) return std::string();
  return std::string(buffer);
}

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
