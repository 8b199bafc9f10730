#include "receiving/store/failure_report.h"

#include "core/report.h"

namespace palvo {

namespace {

// A driver's text on one line: each line break in it (CR LF, LF or CR)
// becomes one blank, so that the text is one box (psqlODBC ends its first
// line with ";\n" before the text of the failed step).
std::string OnOneLine(const std::string& text) {
  std::string line;
  line.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\r' || text[at] == '\n') {
      if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
      line += ' ';
    } else {
      line += text[at];
    }
  }
  return line;
}

}  // namespace

std::string SourceText(const DbError& error) {
  return "Source: Err=" + std::to_string(error.RetCode()) + ", Descr=" + OnOneLine(error.Text());
}

void ReportDbFailure(const std::string& sql_text, const DbError& error) {
  Report("Palvo conduit: " + sql_text);
  Report(SourceText(error));
}

}  // namespace palvo
