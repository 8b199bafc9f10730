#pragma once

#include <chrono>
#include <string>

#include "core/datastore_config.h"
#include "core/odbc/lease_lock.h"
#include "core/odbc/odbc_database.h"
#include "core/odbc/server_lock.h"
#include "core/status.h"
#include "core/store_lock_file.h"

// One run at a time per receiving store: Fore and Aft of the receiving
// plug-in take this lock before they start and hold it to their end. An
// SQLite store is locked by a file beside its database file; a store on a
// server by a named lock on the server, so runs on other machines wait too;
// a store on a Galera cluster by a lease in its palvo_run_lock table, so
// runs through other nodes of the cluster wait too.
namespace palvo {

class ReceivingRunLock {
 public:
  ReceivingRunLock() = default;
  // Gives the lock up; a lease that could not be renewed while the run
  // lasted is noted.
  ~ReceivingRunLock();
  ReceivingRunLock(const ReceivingRunLock&) = delete;
  ReceivingRunLock& operator=(const ReceivingRunLock&) = delete;

  // 0 when the lock is taken; 0 with a note naming the reason when the run
  // must go on without it (the lock file or the lock's session cannot be
  // had, the server takes no lock); 0 without a note when there is no store
  // to lock (settings that cannot be read, an SQLite path that is not
  // absolute: the pass refuses them with its own reports). -2 with one note
  // when another run holds the store for longer than `wait`, or the store's
  // server is a cluster node that is not ready.
  Status Take(std::chrono::milliseconds wait = kRunLockWait);
  // Take for a Fore or Aft call: the wait goes into the call's run record,
  // and a run that had to wait says how long.
  Status TakeForRun();

  // The server lock's name for a database.
  static std::string LockName(const std::string& database);

 private:
  Status TakeFile(const std::string& store, std::chrono::milliseconds wait);
  Status TakeLease(const DataStoreConfig& config, std::chrono::milliseconds wait);

  StoreLockFile file_;
  OdbcDatabase session_;  // holds the server lock while open
  ServerLock server_;
  LeaseLock lease_;  // declared after the session, so released before it closes
  std::string store_;
};

}  // namespace palvo
