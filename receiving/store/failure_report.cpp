#include "receiving/store/failure_report.h"

#include "core/report.h"

namespace palvo {

std::string SourceText(const DbError& error) {
  return "Source: Err=" + std::to_string(error.RetCode()) + ", Descr=" + error.Text();
}

void ReportDbFailure(const std::string& sql_text, const DbError& error) {
  Report("Palvo conduit: " + sql_text);
  Report(SourceText(error));
}

}  // namespace palvo
