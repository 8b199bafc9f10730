#include "host/check/check_list.h"

#include <cstdio>

#include "host/host_report.h"

namespace palvo::host {
namespace {

void PrintLine(const char* outcome, const std::string& name, const std::string& text) {
  std::printf("%-7s %s: %s\n", outcome, name.c_str(), text.c_str());
  std::fflush(stdout);
}

}  // namespace

void CheckList::Pass(const std::string& name, const std::string& detail) {
  ++passed_;
  PrintLine("ok", name, detail);
}

void CheckList::Warn(const std::string& name, const std::string& advice) {
  ++warned_;
  PrintLine("warn", name, advice);
  RecordLine("check warned: " + name + ": " + advice);
}

void CheckList::Fail(const std::string& name, const std::string& problem) {
  ++failed_;
  PrintLine("FAILED", name, problem);
  RecordLine("check failed: " + name + ": " + problem);
}

bool CheckList::Finish() {
  const int total = passed_ + warned_ + failed_;
  const std::string warned = std::to_string(warned_) + (warned_ == 1 ? " warning" : " warnings");
  std::string summary;
  if (failed_ > 0) {
    summary = std::to_string(failed_) + " of " + std::to_string(total) + " checks failed";
    if (warned_ > 0) summary += ", " + warned;
  } else if (warned_ > 0) {
    summary = "nothing failed, " + warned + " in " + std::to_string(total) +
              " checks: a run works, but do what the warn lines say";
  } else {
    summary = "all " + std::to_string(total) + " checks passed";
  }
  std::printf("check: %s\n", summary.c_str());
  std::fflush(stdout);
  RecordLine(failed_ > 0   ? "check failed"
             : warned_ > 0 ? "check passed with warnings"
                           : "check passed");
  return failed_ == 0;
}

}  // namespace palvo::host
