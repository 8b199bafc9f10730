// conduit: drives a plug-in as the synchronisation host does, calling Fore
// before and Aft after the hand-helds are synchronised, and checks the
// settings and the stores they name.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/datastore_config.h"
#include "core/format.h"
#include "core/platform/process.h"
#include "core/platform/settings_store.h"
#include "host/check/run_check.h"
#include "host/exit_status.h"
#include "host/help_text.h"
#include "host/host_report.h"
#include "host/plugin_library.h"
#include "host/plugin_path.h"
#include "host/status/run_status.h"

#ifdef _WIN32
#include "core/platform/wide_text.h"
#endif

namespace {

using palvo::host::kAllSucceeded;
using palvo::host::kCannotRun;
using palvo::host::kSomeFailed;

int Fail(const std::string& message) {
  palvo::host::ShowError(message);
  return kCannotRun;
}

int BadArguments(const std::string& message) { return Fail(message + "; see conduit --help"); }

// The plug-in named by the settings. A settings file that cannot be read is
// said as such: naming a plug-in with --plugin would not help, since the
// plug-in reads the same file.
bool PluginFromSettingsFile(std::string& path, std::string& error) {
  palvo::SettingsStore key;
  if (int code = key.Open(); code != 0) {
    error = "no ForeAftDll setting: " + key.OpenProblem(code);
    return false;
  }
  return palvo::host::PluginFromSettings(path, error);
}

// conduit status [--runs FILE] [--json] [--since WHEN] [--max-age AGE] [--last N]
// Wrong arguments of status exit as a status that is not known (3), so a
// monitoring system never takes them for a failed call.
int StatusBadArguments(const std::string& message) {
  palvo::host::ShowError(message + "; see conduit --help");
  return palvo::host::kStatusUnknown;
}

int StatusCommand(int argc, char** argv) {
  palvo::host::StatusOptions options;
  const long long now = static_cast<long long>(std::time(nullptr));
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string text;
    if (arg == "--json") {
      options.json = true;
    } else if (arg == "--runs") {
      if (!value(options.runs_file)) return StatusBadArguments("--runs needs a FILE");
    } else if (arg == "--since") {
      if (!value(text) || !(options.since = palvo::host::ParseSince(text, now))) {
        return StatusBadArguments(
            "--since needs a date (2026-03-29, 2026-03-29T03:30) or an age (24h)");
      }
    } else if (arg == "--max-age") {
      if (!value(text) || !(options.max_age_seconds = palvo::host::ParseDuration(text))) {
        return StatusBadArguments("--max-age needs an age such as 30m, 2h or 1d");
      }
    } else if (arg == "--last") {
      const std::optional<long long> count =
          value(text) ? palvo::host::ParseDuration(text) : std::nullopt;
      if (!count || text.find_first_not_of("0123456789") != std::string::npos || *count == 0) {
        return StatusBadArguments("--last needs a number of runs");
      }
      options.last = static_cast<std::size_t>(*count);
    } else {
      return StatusBadArguments("unknown argument '" + std::string(arg) + "' of status");
    }
  }
  return palvo::host::RunStatus(options, now);
}

struct Options {
  std::string command;
  std::string plugin_argument;
  bool have_plugin = false;
  bool quiet = false;
};

int Conduit(int argc, char** argv) {
  if (argc >= 2 && std::string_view(argv[1]) == "status") return StatusCommand(argc, argv);
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(palvo::host::kHelpText, stdout);
      return kAllSucceeded;
    }
    if (arg == "--version") {
      std::printf("conduit %s\n", palvo::host::kVersion);
      return kAllSucceeded;
    }
    if (arg == "--quiet" || arg == "-q") {
      options.quiet = true;
    } else if (arg == "--plugin" || arg.starts_with("--plugin=")) {
      if (options.have_plugin) return BadArguments("--plugin given twice");
      if (arg == "--plugin") {
        if (i + 1 >= argc) return BadArguments("--plugin needs a PATH");
        options.plugin_argument = argv[++i];
      } else {
        options.plugin_argument = arg.substr(std::string_view("--plugin=").size());
      }
      if (options.plugin_argument.empty()) return BadArguments("--plugin needs a PATH");
      options.have_plugin = true;
    } else if (arg == "fore" || arg == "aft" || arg == "sync" || arg == "check") {
      if (!options.command.empty()) return BadArguments("more than one command given");
      options.command = arg;
    } else {
      return BadArguments("unknown argument '" + std::string(arg) + "'");
    }
  }
  if (options.command.empty()) return BadArguments("no command given (fore, aft, sync or check)");
  // The plug-ins run in this process and read the same switch.
  if (options.quiet) palvo::SetEnvironmentValue("PALVO_QUIET", "1");

  if (options.command == "check") {
    return palvo::host::RunCheck(options.have_plugin ? options.plugin_argument : "");
  }

  std::string path;
  std::string error;
  if (options.have_plugin) {
    path = palvo::host::PluginFromArgument(options.plugin_argument);
  } else if (!PluginFromSettingsFile(path, error)) {
    return Fail(error);
  }
  palvo::host::PluginLibrary plugin;
  if (!plugin.Load(path, error)) return Fail(error);

  struct Call {
    const char* name;
    palvo::host::EntryPoint entry;
  };
  std::vector<Call> calls;
  if (options.command != "aft") calls.push_back({"Fore", plugin.fore()});
  if (options.command != "fore") calls.push_back({"Aft", plugin.aft()});

  palvo::host::RecordLine(options.command + " started, plug-in " + path);
  int exit_status = kAllSucceeded;
  for (const Call& call : calls) {
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    int status = call.entry();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (!options.quiet) {
      std::printf("%s: %d\n", call.name, status);
      std::fflush(stdout);
    }
    palvo::host::RecordLine(palvo::Format("%s: %d in %.1f s", call.name, status, took.count()));
    if (status != 0) exit_status = kSomeFailed;
  }
  return exit_status;
}

}  // namespace

#ifdef _WIN32
// Windows hands the arguments over as UTF-16 (wmain, linked with
// -municode); the narrow ones would be in the system's code page, which
// cannot hold every path. conduit takes them as UTF-8, as everything else.
int wmain(int argc, wchar_t** wide_argv) {
  std::vector<std::string> arguments;
  for (int i = 0; i < argc; ++i) arguments.push_back(palvo::Utf8FromWide(wide_argv[i]));
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  return Conduit(argc, argv.data());
}
#else
int main(int argc, char** argv) { return Conduit(argc, argv); }
#endif
