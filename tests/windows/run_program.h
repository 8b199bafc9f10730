#pragma once

#include <string>
#include <vector>

// Runs a Windows program and collects what it wrote and its exit code.
namespace palvo::testing {

struct ProgramOutcome {
  unsigned long exit_code = 0;
  std::string out;
  std::string err;
};

// `arguments` holds no blanks or quotes. Runs in `folder`.
ProgramOutcome RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& folder);

}  // namespace palvo::testing
