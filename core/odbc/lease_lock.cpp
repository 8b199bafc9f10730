#include "core/odbc/lease_lock.h"

#include <algorithm>
#include <random>
#include <utility>

#include "core/format.h"
#include "core/odbc/conflict_retry.h"
#include "core/odbc/dialect.h"
#include "core/odbc/server_lock.h"
#include "core/platform/process.h"

namespace palvo {
namespace {

// One claim: true when this run holds the lease now. A conflict with
// another node's claim of the row counts as taken by another. Throws
// DbError for any other failure.
bool Claim(OdbcDatabase& session, const LeaseLockSql& sql, const std::string& name,
           const std::string& token, std::chrono::seconds length) {
  try {
    session.ExecuteSql(sql.add, {name});
    return session.ExecuteSql(sql.claim, {token, HostName(), std::to_string(ProcessId()),
                                          std::to_string(length.count()), name}) == 1;
  } catch (const DbError& error) {
    if (error.IsConflict()) return false;
    throw;
  }
}

std::string NewToken() {
  std::random_device random;
  return Format("%s/%ld/%08x", HostName().substr(0, 60).c_str(), ProcessId(), random());
}

}  // namespace

LeaseLock::~LeaseLock() { Release(); }

LeaseLock::Result LeaseLock::Take(OdbcDatabase& session, const std::string& name,
                                  std::chrono::milliseconds wait,
                                  const std::string& connect_string) {
  Release();
  holder_.clear();
  problem_.clear();
  renewal_problem_.clear();
  const std::optional<LeaseLockSql> sql = LeaseLockOf(session.engine());
  if (!sql) {
    problem_ = std::string("the engine ") + EngineName(session.engine()) + " has no lease lock";
    return Result::kUnavailable;
  }
  const std::string token = NewToken();
  const std::chrono::seconds length = kLeaseLength;
  const auto until = std::chrono::steady_clock::now() + wait;
  try {
    for (int tried = 1;; ++tried) {
      if (Claim(session, *sql, name, token, length)) break;
      if (std::chrono::steady_clock::now() >= until) {
        const std::string held = QueryValue(session, sql->holder, {name});
        holder_ = held.empty() ? std::string("another run") : held;
        return Result::kHeld;
      }
      // Asked again after a short random pause, at most 0.4 s.
      PauseAfterConflict(std::min(tried, 4));
    }
  } catch (const DbError& error) {
    problem_ = error.State() == "42S02"
                   ? "its lock table palvo_run_lock is missing (" + error.Text() +
                         "); apply the store's schema file again, which adds only what is missing"
                   : "the server refused the lock: " + error.Text();
    return Result::kUnavailable;
  }
  session_ = &session;
  connect_string_ = connect_string;
  name_ = name;
  token_ = token;
  length_ = length;
  stopping_ = false;
  renewer_ = std::thread([this] { RenewWhileHeld(); });
  return Result::kTaken;
}

// Runs `work` on the lock's session; when that session fails (its node is
// gone), once more on a new session of the lock's connect string, which
// reaches another node where the server's address is the cluster's.
// Throws DbError.
template <class Work>
auto LeaseLock::OnLockSession(Work&& work) {
  try {
    return work(*session_);
  } catch (const DbError&) {
    if (connect_string_.empty()) throw;
  }
  replacement_.Close();
  if (!replacement_.Open(connect_string_)) {
    throw DbError(SQL_ERROR, "the login of a new session for the lock was cancelled");
  }
  session_ = &replacement_;
  return work(*session_);
}

bool LeaseLock::Renew() {
  std::lock_guard<std::mutex> guard(mutex_);
  if (session_ == nullptr) return false;
  const std::optional<LeaseLockSql> sql = LeaseLockOf(session_->engine());
  try {
    // A renewal within the second of the last changes no row, yet holds.
    // Held again after a failed renewal, it was held throughout: a lease
    // that expired and was claimed meanwhile names another holder.
    const bool held = OnLockSession([&](OdbcDatabase& session) {
      return session.ExecuteSql(sql->renew, {std::to_string(length_.count()), name_, token_}) ==
                 1 ||
             QueryValue(session, sql->owner, {name_}) == token_;
    });
    if (held) {
      renewal_problem_.clear();
      return true;
    }
    if (renewal_problem_.empty()) {
      const std::string holder = QueryValue(*session_, sql->holder, {name_});
      renewal_problem_ = holder.empty()
                             ? "its lease expired and another run claimed it"
                             : "its lease expired and " + holder + " holds the store now";
    }
  } catch (const DbError& error) {
    if (renewal_problem_.empty()) renewal_problem_ = "its lease cannot be renewed: " + error.Text();
  }
  return false;
}

void LeaseLock::RenewWhileHeld() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stop_.wait_for(lock, length_ / 4, [this] { return stopping_; })) {
    lock.unlock();
    Renew();
    lock.lock();
  }
}

std::string LeaseLock::Release() noexcept {
  if (renewer_.joinable()) {
    {
      std::lock_guard<std::mutex> guard(mutex_);
      stopping_ = true;
    }
    stop_.notify_all();
    renewer_.join();
  }
  std::lock_guard<std::mutex> guard(mutex_);
  if (session_ == nullptr) return {};
  const std::optional<LeaseLockSql> sql = LeaseLockOf(session_->engine());
  try {
    // A lease that cannot be given up expires by itself.
    if (sql) {
      OnLockSession([&](OdbcDatabase& session) {
        session.ExecuteSql(sql->release, {name_, token_});
      });
    }
  } catch (const DbError&) {
  } catch (const std::exception&) {
  }
  session_ = nullptr;
  replacement_.Close();
  return std::exchange(renewal_problem_, std::string());
}

}  // namespace palvo
