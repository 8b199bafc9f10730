#pragma once

#include <chrono>
#include <string>

#include "core/odbc/odbc_database.h"

// The run lock of a store on a database server: a named lock that belongs to
// one session and ends with it (the engine's statements: ServerLockOf), so a
// run that dies gives it up.
namespace palvo {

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

}  // namespace palvo
