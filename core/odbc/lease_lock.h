#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "core/odbc/odbc_database.h"

// The run lock of a store on a Galera cluster node (LeaseLockOf): a row of
// palvo_run_lock claimed through the cluster for a lease, renewed by a
// thread of its own on the lock's session while the run lasts and released
// at its end. A run that dies leaves its lease behind, and it expires.
namespace palvo {

// The length of a lease: a run that dies holds its store this long at most
// after the last renewal.
inline constexpr std::chrono::seconds kLeaseLength{600};

class LeaseLock {
 public:
  enum class Result { kTaken, kHeld, kUnavailable };

  LeaseLock() = default;
  ~LeaseLock();  // releases the lease; never throws
  LeaseLock(const LeaseLock&) = delete;
  LeaseLock& operator=(const LeaseLock&) = delete;

  // Claims the lease `name` on `session` (which must stay open as long as
  // the lease is held), trying again until `wait` is over while another run
  // holds it. kUnavailable: the engine has no such lock, the lock table
  // cannot be used, or a statement failed; Problem() says why. When the
  // session fails later, the lease is renewed and given up on a new session
  // of `connect_string` (none: on none).
  Result Take(OdbcDatabase& session, const std::string& name, std::chrono::milliseconds wait,
              const std::string& connect_string = {});
  // After kHeld: who holds it ("process 42 on host1 since ..., its lease
  // ending ...").
  const std::string& Holder() const { return holder_; }
  const std::string& Problem() const { return problem_; }

  // Extends the lease by its length from now; false when this run no
  // longer holds it (it expired and another run claimed it) or the node
  // cannot be reached. The renewing thread calls it a quarter of a lease
  // after the last.
  bool Renew();
  // Stops the renewing and gives the lease up. Returns why the last
  // renewal failed, empty when it did not.
  std::string Release() noexcept;

 private:
  void RenewWhileHeld();
  template <class Work>
  auto OnLockSession(Work&& work);

  OdbcDatabase* session_ = nullptr;  // while held: the one given, or replacement_
  OdbcDatabase replacement_;
  std::string connect_string_;  // never shown
  std::string name_;
  std::string token_;  // this run's, in the row's Holder while it holds it
  std::chrono::seconds length_{};
  std::string holder_;
  std::string problem_;
  std::string renewal_problem_;  // of the last renewal, when it failed
  std::mutex mutex_;             // the session, between the run and the renewing thread
  std::condition_variable stop_;
  bool stopping_ = false;
  std::thread renewer_;
};

}  // namespace palvo
