#pragma once

#include <string>
#include <utility>

#include "core/odbc/db_error.h"
#include "core/step.h"
#include "receiving/store/failure_report.h"

// One step of a receiving processor on its ODBC session: a DbError is
// reported with the step's SQL text and turns into `failure`.
namespace palvo {

template <class Body>
Status DbStep(const std::string& sql_text, Status failure, Body&& body) {
  return RunStep<DbError>(
      failure, [&](const DbError& error) { ReportDbFailure(sql_text, error); },
      std::forward<Body>(body));
}

}  // namespace palvo
