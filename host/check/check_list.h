#pragma once

#include <string>

// The lines of conduit check on standard output, one per check:
//   ok      the check passed
//   warn    a run works, but something should be done (what, and how)
//   FAILED  a run would fail (why, and what to do)
// and a closing line that says whether anything failed.
namespace palvo::host {

class CheckList {
 public:
  void Pass(const std::string& name, const std::string& detail);
  void Warn(const std::string& name, const std::string& advice);
  void Fail(const std::string& name, const std::string& problem);
  // The closing line; true when no check failed (warnings do not count).
  bool Finish();

 private:
  int passed_ = 0;
  int warned_ = 0;
  int failed_ = 0;
};

}  // namespace palvo::host
