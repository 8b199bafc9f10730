#pragma once

#include <map>
#include <string>
#include <vector>

// Runs a command-line client as an operator would, without a shell between.
namespace palvo::testing {

struct CommandResult {
  int exit_code = -1;  // the exit status, or -1 when it did not exit normally
  std::string output;  // standard output and standard error together
};

// Runs `argv` (argv[0] looked up on PATH) with `input_file` as its standard
// input and `env` added to the environment. Throws when it cannot start.
CommandResult RunCommand(const std::vector<std::string>& argv, const std::string& input_file,
                         const std::map<std::string, std::string>& env = {});

}  // namespace palvo::testing
