#pragma once

#include <map>
#include <string>
#include <vector>

// Runs the conduit binary as an operator would, from a given folder, and
// keeps what it printed.
namespace palvo::testing {

struct Outcome {
  int exit_status = -1;
  std::string out;
  std::string err;
};

// Runs `binary` with `args` from `folder`, with `env` added to the
// environment and PALVO_REPORT removed unless `env` sets it. `scratch` is a
// folder for the captured output.
Outcome RunConduit(const std::string& binary, const std::vector<std::string>& args,
                   const std::map<std::string, std::string>& env, const std::string& folder,
                   const std::string& scratch);

// `text` quoted for the shell.
std::string ShellQuote(const std::string& text);

}  // namespace palvo::testing
