// conduit: drives a plug-in as the synchronisation host does, calling Fore
// before and Aft after the hand-helds are synchronised.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "host/plugin_library.h"
#include "host/plugin_path.h"

namespace {

constexpr int kAllSucceeded = 0;
constexpr int kSomeFailed = 1;
constexpr int kCannotRun = 2;

constexpr const char* kHelp =
    R"(usage: conduit fore|aft|sync [--plugin PATH]

Loads a plug-in library and calls its entry points as the synchronisation
host does:
  fore    call Fore (before the hand-helds are synchronised)
  aft     call Aft (after the hand-helds are synchronised)
  sync    call Fore, then Aft (Aft is called even when Fore failed)

Options:
  --plugin PATH  the plug-in library to load; a name without '/' means the
                 file in the current folder
  --help         show this text

Without --plugin, the library is the one named by the ForeAftDll value of
the settings file, under [HKEY_LOCAL_MACHINE\Software\Tarnell, Inc.\Palvo\DataStore];
a name without '/' is looked up in the folder of the conduit binary.

The settings file is named by PALVO_REGISTRY (default /etc/palvo/registry.reg).
The plug-ins report on standard error, or append to the file named by
PALVO_REPORT.

Each call's status is printed on standard output (e.g. "Fore: 0"). Exit
status: 0 when every status was 0, 1 when one was not, 2 when the plug-in
could not be run or the arguments are wrong.
)";

int Fail(const std::string& message) {
  std::fprintf(stderr, "conduit: %s\n", message.c_str());
  return kCannotRun;
}

int BadArguments(const std::string& message) { return Fail(message + "; see conduit --help"); }

}  // namespace

int main(int argc, char** argv) {
  std::string command;
  std::string plugin_argument;
  bool have_plugin = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kHelp, stdout);
      return kAllSucceeded;
    }
    if (arg == "--plugin" || arg.starts_with("--plugin=")) {
      if (have_plugin) return BadArguments("--plugin given twice");
      if (arg == "--plugin") {
        if (i + 1 >= argc) return BadArguments("--plugin needs a PATH");
        plugin_argument = argv[++i];
      } else {
        plugin_argument = arg.substr(std::string_view("--plugin=").size());
      }
      if (plugin_argument.empty()) return BadArguments("--plugin needs a PATH");
      have_plugin = true;
    } else if (arg == "fore" || arg == "aft" || arg == "sync") {
      if (!command.empty()) return BadArguments("more than one command given");
      command = arg;
    } else {
      return BadArguments("unknown argument '" + std::string(arg) + "'");
    }
  }
  if (command.empty()) return BadArguments("no command given (fore, aft or sync)");

  std::string path;
  std::string error;
  if (have_plugin) {
    path = palvo::host::PluginFromArgument(plugin_argument);
  } else if (!palvo::host::PluginFromSettings(path, error)) {
    return Fail(error);
  }
  palvo::host::PluginLibrary plugin;
  if (!plugin.Load(path, error)) return Fail(error);

  struct Call {
    const char* name;
    palvo::host::EntryPoint entry;
  };
  std::vector<Call> calls;
  if (command != "aft") calls.push_back({"Fore", plugin.fore()});
  if (command != "fore") calls.push_back({"Aft", plugin.aft()});

  int exit_status = kAllSucceeded;
  for (const Call& call : calls) {
    std::fflush(stdout);
    int status = call.entry();
    std::printf("%s: %d\n", call.name, status);
    std::fflush(stdout);
    if (status != 0) exit_status = kSomeFailed;
  }
  return exit_status;
}
