#include "receiving/store/receiving_run_lock.h"

#include <filesystem>
#include <system_error>

#include "core/quiet_settings.h"
#include "core/report.h"
#include "receiving/store/receiving_session.h"

namespace palvo {

std::string ReceivingRunLock::LockName(const std::string& database) {
  // Lock names are server-wide and at most 64 characters.
  return ("palvo.recvlink." + database).substr(0, 64);
}

Status ReceivingRunLock::Take(std::chrono::milliseconds wait) {
  const DataStoreConfig config = ReadSettingsQuietly(kReceivingSettings);
  // Settings that cannot be read leave the pass nothing to write with.
  if (config.Driver.empty() || !config.Readable()) return status::kOk;
  // An SQLite store is its file: no connection is needed to lock it. A path
  // that is not absolute, or a store that is not there, is refused by the
  // pass itself; no lock file is made beside a store that does not exist.
  if (IsSqliteDriver(config.Driver)) {
    std::error_code unknown;
    if (!config.DB.starts_with('/') || (!std::filesystem::exists(config.DB, unknown) && !unknown) ||
        file_.Take(config.DB, wait) != StoreLockFile::Result::kHeld) {
      return status::kOk;
    }
    Note(StoreHeldNote(config.DB, file_.Holder(), wait));
    return status::kOpenSession;
  }
  try {
    if (!session_.Open(BuildConnectString(ConnectForm::kImport, config))) return status::kOk;
  } catch (const DbError&) {
    return status::kOk;
  }

  if (session_.DbmsName() == "SQLite") {
    session_.Close();
    if (file_.Take(config.DB, wait) != StoreLockFile::Result::kHeld) return status::kOk;
    Note(StoreHeldNote(config.DB, file_.Holder(), wait));
    return status::kOpenSession;
  }
  const auto seconds = std::chrono::ceil<std::chrono::seconds>(wait);
  if (server_.Take(session_, LockName(config.DB), seconds) != ServerLock::Result::kHeld) {
    return status::kOk;
  }
  Note(StoreHeldNote(config.DB + " on " + config.Server, "held by " + server_.Holder(), wait));
  session_.Close();
  return status::kOpenSession;
}

}  // namespace palvo
