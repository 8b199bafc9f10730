#pragma once

#include <string>
#include <utility>

#include "asset/store/asset_store.h"
#include "asset/store/sqlite_error.h"
#include "core/step.h"

// One step of an asset processor on its data store: an SqliteError is
// reported with the step's SQL text and turns into `failure`.
namespace palvo::asset {

template <class Body>
Status AssetStep(const std::string& sql_text, Status failure, Body&& body) {
  return RunStep<SqliteError>(
      failure, [&](const SqliteError& error) { ReportDaoFailure(sql_text, error); },
      std::forward<Body>(body));
}

}  // namespace palvo::asset
