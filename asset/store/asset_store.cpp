#include "asset/store/asset_store.h"

#include "core/absolute_path.h"
#include "core/report.h"
#include "core/step.h"

namespace palvo::asset {

Status OpenDataStore(const DataStoreConfig& config, SqliteDatabase& database) {
  // After the settings' own boxes: a relative path would depend on the
  // folder the run started in.
  if (!config.AccessPath.empty() &&
      RequireAbsolutePath("Path", config.AccessPath, status::kOpenSession) != status::kOk) {
    return status::kOpenSession;
  }
  return RunStep<SqliteError>(
      status::kOpenSession,
      [&](const SqliteError& error) {
        Note("the asset store " + config.AccessPath + " cannot be opened: " + error.Description());
      },
      [&] { database.Open(config.AccessPath); });
}

void ReportDaoFailure(const std::string& sql_text, const SqliteError& error) {
  Report("Palvo conduit: Failure: " + sql_text);
  Report(std::string("Source: ") + error.Source() + " Error: " + error.Description());
}

}  // namespace palvo::asset
