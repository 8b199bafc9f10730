#include "receiving/store/receiving_run_lock.h"

#include "core/odbc/cluster_node.h"
#include "core/platform/path_form.h"
#include "core/quiet_settings.h"
#include "core/report.h"
#include "core/run_record.h"
#include "receiving/store/receiving_session.h"

namespace palvo {

std::string ReceivingRunLock::LockName(const std::string& database) {
  // Lock names are server-wide and at most 64 characters.
  return ("palvo.recvlink." + database).substr(0, 64);
}

ReceivingRunLock::~ReceivingRunLock() {
  const std::string problem = lease_.Release();
  if (!problem.empty()) {
    Note("the run lock of the store " + store_ + " did not hold to the end of the run: " + problem +
         "; another run may have worked on the store at the same time");
  }
}

Status ReceivingRunLock::Take(std::chrono::milliseconds wait) {
  const DataStoreConfig config = ReadSettingsQuietly(kReceivingSettings);
  // Settings that cannot be read leave the pass nothing to write with.
  if (config.Driver.empty() || !config.Readable()) return status::kOk;
  // An SQLite store is its file: no connection is needed to lock it. A path
  // that is not absolute is refused by the pass itself.
  if (IsSqliteDriver(config.Driver)) {
    if (!IsAbsolutePath(config.DB)) return status::kOk;
    return TakeFile(config.DB, wait);
  }
  const std::string store = config.DB + " on " + config.Server;
  try {
    if (!session_.Open(BuildConnectString(ConnectForm::kImport, config))) {
      Note(UnlockedRunNote(store, "the login of its session was cancelled"));
      return status::kOk;
    }
  } catch (const DbError& error) {
    // The pass opens a session of its own and reports its failure there.
    Note(UnlockedRunNote(store, "its session cannot be opened: " + error.Text()));
    return status::kOk;
  }

  // A node that is not ready refuses every pass's statements: the run
  // stops here, before its files are touched.
  if (const std::optional<std::string> state = NodeNotReadyState(session_)) {
    Note(NodeNotReadyNote(config.Server, *state));
    session_.Close();
    return status::kOpenSession;
  }
  if (LocksByLease(session_.engine(), session_.cluster_node())) return TakeLease(config, wait);
  if (!ServerLockOf(session_.engine())) {
    session_.Close();
    return TakeFile(config.DB, wait);
  }
  const auto seconds = std::chrono::ceil<std::chrono::seconds>(wait);
  switch (server_.Take(session_, LockName(config.DB), seconds)) {
    case ServerLock::Result::kTaken:
      return status::kOk;
    case ServerLock::Result::kUnavailable:
      Note(UnlockedRunNote(store, server_.Problem()));
      session_.Close();
      return status::kOk;
    case ServerLock::Result::kHeld:
      break;
  }
  Note(StoreHeldNote(store, "held by " + server_.Holder(), wait));
  session_.Close();
  return status::kOpenSession;
}

Status ReceivingRunLock::TakeLease(const DataStoreConfig& config, std::chrono::milliseconds wait) {
  store_ = config.DB + " on " + config.Server;
  switch (lease_.Take(session_, LockName(config.DB), wait,
                      BuildConnectString(ConnectForm::kImport, config))) {
    case LeaseLock::Result::kTaken:
      return status::kOk;
    case LeaseLock::Result::kUnavailable:
      Note(UnlockedRunNote(store_, lease_.Problem()));
      session_.Close();
      return status::kOk;
    case LeaseLock::Result::kHeld:
      break;
  }
  Note(StoreHeldNote(store_, "held by " + lease_.Holder(), wait));
  session_.Close();
  return status::kOpenSession;
}

// No lock file is made beside a store that does not exist: the pass's own
// open fails on it, with a note naming the path.
Status ReceivingRunLock::TakeFile(const std::string& store, std::chrono::milliseconds wait) {
  switch (file_.Take(store, wait)) {
    case StoreLockFile::Result::kTaken:
    case StoreLockFile::Result::kNoStore:
      return status::kOk;
    case StoreLockFile::Result::kUnavailable:
      Note(UnlockedRunNote(store, file_.Problem()));
      return status::kOk;
    case StoreLockFile::Result::kHeld:
      break;
  }
  Note(StoreHeldNote(store, file_.Holder(), wait));
  return status::kOpenSession;
}

Status ReceivingRunLock::TakeForRun() {
  const auto start = std::chrono::steady_clock::now();
  const Status taken = Take();
  const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
  RecordLockWait(waited);
  if (taken == status::kOk && waited >= kWaitWorthANote) Note(WaitedForStoreNote(waited));
  return taken;
}

}  // namespace palvo
