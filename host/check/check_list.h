#pragma once

#include <string>

// The lines of conduit check on standard output: one per check, "ok" or
// "FAILED" with what is wrong and what to do.
namespace palvo::host {

class CheckList {
 public:
  void Pass(const std::string& name, const std::string& detail);
  void Fail(const std::string& name, const std::string& problem);
  // The closing line; true when every check passed.
  bool Finish();

 private:
  int passed_ = 0;
  int failed_ = 0;
};

}  // namespace palvo::host
