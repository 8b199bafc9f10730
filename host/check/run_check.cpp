#include "host/check/run_check.h"

#include <optional>
#include <string_view>
#include <vector>

#include "core/datastore_config.h"
#include "core/file_encoding.h"
#include "core/platform/path_form.h"
#include "core/platform/settings_store.h"
#include "core/report.h"
#include "core/utf8_path.h"
#include "host/check/asset_check.h"
#include "host/check/check_list.h"
#include "host/check/folder_check.h"
#include "host/check/import_file_check.h"
#include "host/check/receiving_check.h"
#include "host/exit_status.h"
#include "host/host_report.h"
#include "host/plugin_library.h"
#include "host/plugin_path.h"

namespace palvo::host {
namespace {

// Keeps what the settings reader would show, so the check can say it.
class CollectingSink : public ReportSink {
 public:
  void Show(std::string_view text) override { lines.emplace_back(text); }
  std::vector<std::string> lines;
};

enum class Plugin { kReceiving, kAsset };

// recvlink or assetlink by the library's name; a name that is neither goes
// by DBType, Access meaning the asset plug-in.
Plugin ChoosePlugin(const std::string& library, const std::string& db_type, std::string& why) {
  const std::string name = Utf8FromPath(PathFromUtf8(library).filename());
  if (name.find("assetlink") != std::string::npos) {
    why = name;
    return Plugin::kAsset;
  }
  if (name.find("recvlink") != std::string::npos) {
    why = name;
    return Plugin::kReceiving;
  }
  why = "DBType " + (db_type.empty() ? std::string("(missing)") : db_type);
  return db_type == "Access" ? Plugin::kAsset : Plugin::kReceiving;
}

// Finds and loads the library exactly as conduit fore, aft and sync do: a
// library that does not load fails every run before its first pass.
void CheckPluginLoads(const std::string& plugin_argument, const std::string& chosen,
                      CheckList& list) {
  std::string path;
  std::string error;
  if (!plugin_argument.empty()) {
    path = PluginFromArgument(plugin_argument);
  } else if (!PluginFromSettings(path, error)) {
    list.Fail(
        "plug-in",
        error + "; conduit fore, aft and sync exit 2; the checks below are those of " + chosen);
    return;
  }
  PluginLibrary library;
  if (!library.Load(path, error)) {
    list.Fail("plug-in", error + "; conduit fore, aft and sync exit 2: " +
                             (plugin_argument.empty()
                                  ? "set ForeAftDll to recvlink.so or assetlink.so (a bare name is "
                                    "looked up beside conduit, then in its plug-in folder)"
                                  : "correct --plugin") +
                             "; the checks below are those of " + chosen);
    return;
  }
  list.Pass("plug-in", chosen + ", " + path + " loads");
}

// Reads the settings as the plug-in will and says what is wrong with them.
// Returns whether the read was complete.
bool CheckSettings(const DataStoreConfig& config, const std::vector<std::string>& lines,
                   const std::string& file, CheckList& list) {
  std::string boxes;
  std::string notes;
  bool exposed = false;
  for (const std::string& line : lines) {
    if (line.starts_with("Warning: settings file ")) {
      exposed = true;
    } else if (line.starts_with("note: ")) {
      notes += (notes.empty() ? "" : "; ") + line.substr(6);
    } else {
      boxes += (boxes.empty() ? "\"" : "; \"") + line + "\"";
    }
  }
  if (file.empty()) {
    list.Pass("settings permissions", "the registry key keeps its own access rules");
  } else if (exposed) {
    list.Fail("settings permissions", file +
                                          " holds a database password and can be read by group "
                                          "or others; chmod 600 it");
  } else {
    list.Pass("settings permissions", file + " keeps its password from group and others");
  }
  if (!config.Readable() || !boxes.empty()) {
    list.Fail("settings", (boxes.empty() ? "" : "the plug-in shows " + boxes + "; ") + notes);
    return config.Readable();
  }
  list.Pass("settings", (file.empty() ? "registry key " + DataStoreKeyPath() : file) + ": DBType " +
                            config.DbType() + ", every value present" +
                            (notes.empty() ? "" : " (" + notes + ")"));
  return true;
}

// The character set the import and export files are read and written in:
// a value every pass would refuse fails here first.
bool CheckFileEncoding(const DataStoreConfig& config, FileEncoding& encoding, CheckList& list) {
  std::string error;
  if (!encoding.Open(config.ForeAftFileEncoding, error)) {
    list.Fail("file encoding", error);
    return false;
  }
  list.Pass("file encoding", "import and export files in " + encoding.Name());
  return true;
}

}  // namespace

int RunCheck(const std::string& plugin_argument) {
  RecordLine("check started");
  CheckList list;
  const std::string file = SettingsFilePath();
  SettingsStore key;
  if (int code = key.Open(); code != 0) {
    list.Fail("settings", key.OpenProblem(code));
    list.Finish();
    return kSomeFailed;
  }
  std::string library = plugin_argument;
  std::string db_type;
  if (library.empty()) key.QueryString("ForeAftDll", std::string::npos, library);
  key.QueryString("DBType", std::string::npos, db_type);
  std::string why;
  const Plugin plugin = ChoosePlugin(library, db_type, why);
  CheckPluginLoads(
      plugin_argument,
      std::string(plugin == Plugin::kAsset ? "assetlink" : "recvlink") + " (by " + why + ")", list);

  CollectingSink sink;
  std::optional<DataStoreConfig> config;
  {
    ScopedReportSink scope(sink);
    config.emplace(plugin == Plugin::kAsset ? kAssetSettings : kReceivingSettings);
  }
  if (CheckSettings(*config, sink.lines, file, list)) {
    if (plugin == Plugin::kAsset) {
      CheckAssetStore(*config, list);
    } else {
      CheckReceivingStore(*config, list);
    }
    FileEncoding encoding;
    const bool encoding_usable = CheckFileEncoding(*config, encoding, list);
    // Both plug-ins refuse relative import and export files.
    CheckImportFolder(config->ForeAftImportFile, list);
    if (encoding_usable && IsAbsolutePath(config->ForeAftImportFile)) {
      CheckImportFileEncoding(config->ForeAftImportFile, encoding, list);
    }
    CheckExportFolder(config->ForeAftExportFile, list);
  }
  return list.Finish() ? kAllSucceeded : kSomeFailed;
}

}  // namespace palvo::host
