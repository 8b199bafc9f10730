#include "host/host_report.h"

#include <cstdio>

#include "core/report.h"

namespace palvo::host {

void RecordLine(const std::string& text) {
  if (!ReportFileNamed()) return;
  StandardReportSink sink("conduit");
  sink.Show(text);
}

void ShowError(const std::string& text) {
  std::fprintf(stderr, "conduit: %s\n", text.c_str());
  std::fflush(stderr);
  RecordLine(text);
}

}  // namespace palvo::host
