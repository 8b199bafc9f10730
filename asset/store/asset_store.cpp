#include "asset/store/asset_store.h"

#include "core/report.h"
#include "core/step.h"

namespace palvo::asset {

Status OpenDataStore(const DataStoreConfig& config, SqliteDatabase& database) {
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
