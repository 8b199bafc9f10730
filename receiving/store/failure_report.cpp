#include "receiving/store/failure_report.h"

#include "core/report.h"
#include "core/text.h"

namespace palvo {

// psqlODBC ends the server's message with ";\n" before a text of its own.
std::string SourceText(const DbError& error) {
  return "Source: Err=" + std::to_string(error.RetCode()) + ", Descr=" + OnOneLine(error.Text());
}

void ReportDbFailure(const std::string& sql_text, const DbError& error) {
  Report("Palvo conduit: " + sql_text);
  Report(SourceText(error));
}

}  // namespace palvo
