#include "host/check/check_list.h"

#include <cstdio>

#include "host/host_report.h"

namespace palvo::host {

void CheckList::Pass(const std::string& name, const std::string& detail) {
  ++passed_;
  std::printf("ok      %s: %s\n", name.c_str(), detail.c_str());
  std::fflush(stdout);
}

void CheckList::Fail(const std::string& name, const std::string& problem) {
  ++failed_;
  std::printf("FAILED  %s: %s\n", name.c_str(), problem.c_str());
  std::fflush(stdout);
  RecordLine("check failed: " + name + ": " + problem);
}

bool CheckList::Finish() {
  if (failed_ == 0) {
    std::printf("check: all %d checks passed\n", passed_);
  } else {
    std::printf("check: %d of %d checks failed\n", failed_, passed_ + failed_);
  }
  RecordLine(failed_ == 0 ? "check passed" : "check failed");
  std::fflush(stdout);
  return failed_ == 0;
}

}  // namespace palvo::host
