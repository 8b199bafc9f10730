#include "tests/host/run_conduit.h"

#include <sys/wait.h>

#include <cstdlib>

#include "tests/support/temp_dir.h"

namespace palvo::testing {

std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted.push_back(c);
    }
  }
  return quoted + "'";
}

Outcome RunConduit(const std::string& binary, const std::vector<std::string>& args,
                   const std::map<std::string, std::string>& env, const std::string& folder,
                   const std::string& scratch) {
  const std::string out = scratch + "/out";
  const std::string err = scratch + "/err";
  std::string command = "cd " + ShellQuote(folder) + " && env -u PALVO_REPORT -u PALVO_QUIET";
  for (const auto& [name, value] : env) command += " " + name + "=" + ShellQuote(value);
  command += " " + ShellQuote(binary);
  for (const std::string& arg : args) command += " " + ShellQuote(arg);
  command += " >" + ShellQuote(out) + " 2>" + ShellQuote(err);
  int raw = std::system(command.c_str());
  Outcome outcome;
  if (raw != -1 && WIFEXITED(raw)) outcome.exit_status = WEXITSTATUS(raw);
  outcome.out = ReadFile(out);
  outcome.err = ReadFile(err);
  return outcome;
}

}  // namespace palvo::testing
