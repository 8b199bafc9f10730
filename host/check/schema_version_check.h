#pragma once

#include <optional>
#include <string>

#include "host/check/check_list.h"

// The table definitions a store was made with, against those this build
// expects: an older store works and is a warning with the upgrade scripts to
// run, a newer one fails.
namespace palvo::host {

// `recorded` is the version the store's palvo_schema table holds, nullopt
// when that table cannot be read or holds no row (a store made before the
// table existed). `store` is "receiving" or "asset", `engine` the schema
// file's engine ("mariadb", "mssql", "sqlite").
void CheckSchemaVersion(std::optional<int> recorded, const std::string& store,
                        const std::string& engine, CheckList& list);

}  // namespace palvo::host
