#include "tests/windows/run_program.h"

#include <windows.h>

#include <stdexcept>

#include "core/platform/wide_text.h"
#include "tests/support/temp_dir.h"

namespace palvo::testing {
namespace {

// A file the child writes into, inherited as its standard output or error.
HANDLE InheritedFile(const std::string& path) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create " + path);
  return file;
}

}  // namespace

ProgramOutcome RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& folder) {
  TempDir dir;
  const std::string out_path = dir.File("out.txt");
  const std::string err_path = dir.File("err.txt");
  HANDLE out = InheritedFile(out_path);
  HANDLE err = InheritedFile(err_path);
  std::string command = "\"" + program + "\"";
  for (const std::string& argument : arguments) command += " " + argument;
  std::wstring wide_command = WideFromUtf8(command);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessW(nullptr, wide_command.data(), nullptr, nullptr, TRUE, 0,
                                      nullptr, WideFromUtf8(folder).c_str(), &startup, &process);
  CloseHandle(out);
  CloseHandle(err);
  if (!started) {
    throw std::runtime_error("cannot start " + program + ": error " +
                             std::to_string(GetLastError()));
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  ProgramOutcome outcome;
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  outcome.exit_code = code;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  outcome.out = ReadFile(out_path);
  outcome.err = ReadFile(err_path);
  return outcome;
}

}  // namespace palvo::testing
