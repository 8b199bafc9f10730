#include "core/datastore_config.h"

#include <sys/stat.h>

#include <cstdlib>

#include "core/registry.h"
#include "core/report.h"

namespace palvo {
namespace {

enum class OnEmpty { kStop, kGoOn };

// Reads values of the open key into fields, showing the boxes of a missing
// or empty value. Each Read returns whether reading goes on.
class ValueReader {
 public:
  ValueReader(const RegistryKey& key, std::size_t buffer_size)
      : key_(key), buffer_size_(buffer_size) {}

  // `missing_box` and `empty_box` are the texts to show; an empty text shows
  // no box. A value that cannot be read (missing, not a string, too long)
  // always stops the read; `with_error` appends the code of the failed read.
  bool Read(const std::string& name, std::string& field, const std::string& missing_box,
            const std::string& empty_box, OnEmpty on_empty, bool with_error = false) {
    if (int error = key_.QueryString(name, buffer_size_, field); error != 0) {
      if (with_error) {
        Report(missing_box + " error = " + std::to_string(error));
      } else if (!missing_box.empty()) {
        Report(missing_box);
      }
      return false;
    }
    if (!field.empty()) return true;
    if (!empty_box.empty()) Report(empty_box);
    return on_empty == OnEmpty::kGoOn;
  }

 private:
  const RegistryKey& key_;
  std::size_t buffer_size_;
};

// The file holds the database password, so it should be readable by its
// owner only. Says so when it is not; never shows the password itself.
void WarnIfPasswordExposed(const RegistryKey& key, const std::string& path) {
  if ((key.FileMode() & (S_IRGRP | S_IROTH)) == 0) return;
  for (const char* name : {"MySQL_PWD", "MSSQL_PWD"}) {
    std::string password;
    if (key.QueryString(name, std::string::npos, password) == 0 && !password.empty()) {
      Report("Warning: settings file " + path +
             " holds a database password and can be read by group or others; make it readable "
             "by its owner only (chmod 600)");
      return;
    }
  }
}

}  // namespace

std::string SettingsFilePath() {
  const char* path = std::getenv("PALVO_REGISTRY");
  if (path != nullptr && *path != '\0') return path;
  return "/etc/palvo/registry.reg";
}

DataStoreConfig::DataStoreConfig(const SettingsVariant& variant) {
  const std::string path = SettingsFilePath();
  RegistryKey key;
  int error = key.Open(path, std::string("HKEY_LOCAL_MACHINE\\") + kDataStoreSubKey);
  if (error != 0) {
    Report(std::string("Palvo: Could not open registry hive ") + kDataStoreSubKey +
           ", error = " + std::to_string(error));
    return;
  }
  WarnIfPasswordExposed(key, path);

  ValueReader reader(key, variant.buffer_size);
  std::string db_type;
  // A DBType that is missing or names no known store stops the read silently.
  if (!reader.Read("DBType", db_type, "", "", OnEmpty::kStop)) return;
  if (db_type == "Access") {
    const std::string name = variant.access_path_value;
    if (!reader.Read(name, AccessPath, name + " not in registry", name + " is empty",
                     OnEmpty::kGoOn)) {
      return;
    }
  } else if (db_type == "MySQL" || db_type == "MSSQL") {
    const bool mssql = db_type == "MSSQL";
    struct GroupValue {
      const char* item;
      std::string DataStoreConfig::*field;
    };
    static constexpr GroupValue kGroup[] = {
        {"DB", &DataStoreConfig::DB},   {"Driver", &DataStoreConfig::Driver},
        {"PWD", &DataStoreConfig::PWD}, {"Server", &DataStoreConfig::Server},
        {"UID", &DataStoreConfig::UID},
    };
    for (const GroupValue& value : kGroup) {
      const std::string item = value.item;
      const std::string name = db_type + "_" + item;
      std::string& field = this->*value.field;
      std::string empty_box = name + " is empty";
      OnEmpty on_empty = OnEmpty::kStop;
      if (item == "PWD") {
        // An empty password is allowed; only the SQL Server group says so.
        on_empty = OnEmpty::kGoOn;
        if (!mssql) empty_box.clear();
      }
      // The SQL Server database box also shows the code of the failed read.
      const bool with_error = mssql && item == "DB";
      if (!reader.Read(name, field, name + " not in registry", empty_box, on_empty, with_error)) {
        return;
      }
    }
  } else {
    return;
  }

  const std::string dll_missing =
      variant.report_dll_conditions ? "ForeAftDll Support Disabled - no ForeAftDLL entry" : "";
  const std::string dll_empty =
      variant.report_dll_conditions ? "ForeAftDll Support Disabled - no .dll named" : "";
  if (!reader.Read("ForeAftDll", ForeAftDll, dll_missing, dll_empty, OnEmpty::kStop)) return;
  if (!reader.Read("ForeAftImportFile", ForeAftImportFile, "ForeAftImportFile not in registry", "",
                   OnEmpty::kGoOn)) {
    return;
  }
  reader.Read("ForeAftExportFile", ForeAftExportFile, "ForeAftExportFile not in registry",
              "ForeAftExportFile Registry entry is empty", OnEmpty::kGoOn);
}

}  // namespace palvo
