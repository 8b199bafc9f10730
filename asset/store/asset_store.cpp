#include "asset/store/asset_store.h"

#include "core/report.h"

namespace palvo::asset {

Status OpenDataStore(const DataStoreConfig& config, SqliteDatabase& database) {
  try {
    database.Open(config.AccessPath);
  } catch (const SqliteError& error) {
    Note("the asset store " + config.AccessPath + " cannot be opened: " + error.Description());
    return status::kOpenSession;
  }
  return status::kOk;
}

void ReportDaoFailure(const std::string& sql_text, const SqliteError& error) {
  Report("Palvo conduit: Failure: " + sql_text);
  Report(std::string("Source: ") + error.Source() + " Error: " + error.Description());
}

}  // namespace palvo::asset
