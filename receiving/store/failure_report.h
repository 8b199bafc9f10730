#pragma once

#include <string>

#include "core/odbc/db_error.h"

namespace palvo {

// The two boxes of a failed receiving database step: "Palvo conduit: " with
// the SQL text, then "Source: Err=%d, Descr=%s".
void ReportDbFailure(const std::string& sql_text, const DbError& error);

// The second box alone: "Source: Err=%d, Descr=%s".
std::string SourceText(const DbError& error);

}  // namespace palvo
