#pragma once

#include <chrono>
#include <string>

#include "core/odbc/odbc_database.h"

// The run lock of a store on a database server: a named lock that belongs to
// one session (MariaDB/MySQL GET_LOCK, SQL Server sp_getapplock with the
// session as owner) and ends with it, so a run that dies gives it up.
namespace palvo {

// The statement that takes the lock named by the first parameter, waiting
// the second parameter's seconds; its one result is 1 when taken.
inline constexpr const char* kMariaDbGetLock = "SELECT GET_LOCK(?, ?)";
// The connection that holds the lock named by the parameter, or NULL.
inline constexpr const char* kMariaDbLockHolder = "SELECT IS_USED_LOCK(?)";
inline constexpr const char* kSqlServerGetLock =
    "DECLARE @result int; EXEC @result = sp_getapplock @Resource = ?, @LockMode = 'Exclusive', "
    "@LockOwner = 'Session', @LockTimeout = ?; SELECT CASE WHEN @result >= 0 THEN 1 ELSE 0 END";

class ServerLock {
 public:
  enum class Result { kTaken, kHeld, kUnavailable };

  // Takes the lock `name` on `session` (which must stay open as long as the
  // lock is wanted), waiting up to `wait`. kUnavailable: the server has no
  // such lock or the statement failed.
  Result Take(OdbcDatabase& session, const std::string& name, std::chrono::seconds wait);
  // After kHeld: who holds it, as far as the server tells ("connection 42").
  const std::string& Holder() const { return holder_; }
  // After kUnavailable: what the server answered.
  const std::string& Problem() const { return problem_; }

 private:
  std::string holder_;
  std::string problem_;
};

// The one value of the first row of a SELECT with bound text parameters;
// empty for NULL or no row. Throws DbError.
std::string QueryValue(OdbcDatabase& session, const std::string& sql,
                       const std::vector<std::string>& params);

}  // namespace palvo
