#include "core/datastore_config.h"

#include <string>

#include "core/odbc/dialect.h"
#include "core/platform/settings_store.h"
#include "core/report.h"
#include "core/text.h"

namespace palvo {
namespace {

enum class OnEmpty { kStop, kGoOn };

SettingsReadWatch* current_watch = nullptr;

// Reads values of the open key into fields, showing the boxes of a missing
// or empty value and a note that names the settings store and the value.
// Each Read returns whether reading goes on; when it does not, `problem`
// says why.
class ValueReader {
 public:
  ValueReader(const SettingsStore& key, std::size_t buffer_size, const std::string& where)
      : key_(key), buffer_size_(buffer_size), where_(where) {}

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
      if (key_.TooLong(error)) {
        problem = name + " is longer than " + std::to_string(buffer_size_ - 1) +
                  " bytes and cannot be read";
      } else {
        problem = name + " is missing (or not a string value)";
      }
      Note(where_ + ": " + problem + "; add it under [" + DataStoreKeyPath() + "]");
      return false;
    }
    if (!field.empty()) return true;
    if (!empty_box.empty()) Report(empty_box);
    if (on_empty == OnEmpty::kGoOn) {
      if (!empty_box.empty()) Note(where_ + ": " + name + " is empty");
      return true;
    }
    problem = name + " is empty";
    Note(where_ + ": " + problem + "; give it a value");
    return false;
  }

  std::string problem;

 private:
  const SettingsStore& key_;
  std::size_t buffer_size_;
  const std::string& where_;
};

// A settings file holds the database password, so it should be readable by
// its owner only. Says so once per call when it is not; never shows the
// password itself. The registry keeps its own access rules.
void WarnIfPasswordExposed(const SettingsStore& key) {
  if (!key.ReadableByOthers()) return;
  for (const char* name : {"MySQL_PWD", "MSSQL_PWD"}) {
    std::string password;
    if (key.QueryString(name, std::string::npos, password) == 0 && !password.empty()) {
      ReportOnce("Warning: " + key.Description() +
                 " holds a database password and can be read by group or others; make it "
                 "readable by its owner only (chmod 600)");
      return;
    }
  }
}

}  // namespace

std::string SettingsFilePath() { return SettingsStore::FilePath(); }

std::string DataStoreKeyPath() { return std::string("HKEY_LOCAL_MACHINE\\") + kDataStoreSubKey; }

SettingsReadWatch::SettingsReadWatch() : previous_(current_watch) { current_watch = this; }

SettingsReadWatch::~SettingsReadWatch() { current_watch = previous_; }

void DataStoreConfig::Stop(std::string problem) {
  problem_ = std::move(problem);
  if (current_watch != nullptr && current_watch->problem_.empty()) {
    current_watch->problem_ = problem_;
  }
}

DataStoreConfig::DataStoreConfig(const SettingsVariant& variant) {
  SettingsStore key;
  path_ = key.Description();
  int error = key.Open();
  if (error != 0) {
    Report(std::string("Palvo: Could not open registry hive ") + kDataStoreSubKey +
           ", error = " + std::to_string(error));
    Stop(key.OpenProblem(error));
    Note(problem_);
    return;
  }
  WarnIfPasswordExposed(key);

  ValueReader reader(key, variant.buffer_size, path_);
  // A DBType that is missing stops the read without a box; one that names no
  // known store (an empty one too) shows the reason the reader keeps for it.
  if (!reader.Read("DBType", db_type_, "", "", OnEmpty::kGoOn)) {
    Stop(reader.problem);
    return;
  }
  if (db_type_ == "Access") {
    const std::string name = variant.access_path_value;
    if (!reader.Read(name, AccessPath, name + " not in registry", name + " is empty",
                     OnEmpty::kGoOn)) {
      Stop(reader.problem);
      return;
    }
  } else if (db_type_ == "MySQL" || db_type_ == "MSSQL") {
    const bool mssql = db_type_ == "MSSQL";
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
      const std::string name = db_type_ + "_" + item;
      std::string& field = this->*value.field;
      std::string empty_box = name + " is empty";
      OnEmpty on_empty = OnEmpty::kStop;
      if (item == "PWD") {
        // An empty password is allowed; only the SQL Server group shows a
        // box for it, the MySQL group a note.
        on_empty = OnEmpty::kGoOn;
        if (!mssql) empty_box.clear();
      }
      // The SQL Server database box also shows the code of the failed read.
      const bool with_error = mssql && item == "DB";
      if (!reader.Read(name, field, name + " not in registry", empty_box, on_empty, with_error)) {
        Stop(reader.problem);
        return;
      }
      // An SQLite store is a file and has no password to miss.
      if (item == "PWD" && !mssql && field.empty() && !IsSqliteDriver(Driver)) {
        NoteOnce("Warning: MySQL_PWD is empty (" + path_ + ")");
      }
    }
  } else {
    Report("DBType in registry contains incorrect value");
    Stop("DBType is \"" + db_type_ + "\"");
    Note(path_ + ": " + problem_ +
         "; it must be exactly Access, MySQL or MSSQL (letter case counts)");
    return;
  }

  const std::string dll_missing =
      variant.report_dll_conditions ? "ForeAftDll Support Disabled - no ForeAftDLL entry" : "";
  const std::string dll_empty =
      variant.report_dll_conditions ? "ForeAftDll Support Disabled - no .dll named" : "";
  if (!reader.Read("ForeAftDll", ForeAftDll, dll_missing, dll_empty, OnEmpty::kStop)) {
    Stop(reader.problem);
    return;
  }
  if (!reader.Read("ForeAftImportFile", ForeAftImportFile, "ForeAftImportFile not in registry", "",
                   OnEmpty::kGoOn)) {
    Stop(reader.problem);
    return;
  }
  if (ForeAftImportFile.empty()) {
    NoteOnce("ForeAftImportFile Registry entry is empty (" + path_ + ")");
  }
  reader.Read("ForeAftExportFile", ForeAftExportFile, "ForeAftExportFile not in registry",
              "ForeAftExportFile Registry entry is empty", OnEmpty::kGoOn);
  // Optional: missing or empty means UTF-8. A value too long to read must
  // not pass for missing, or a wrong setting would silently read the files
  // as UTF-8.
  if (key.TooLong(
          key.QueryString("ForeAftFileEncoding", variant.buffer_size, ForeAftFileEncoding))) {
    encoding_problem_ = "ForeAftFileEncoding is longer than " +
                        std::to_string(variant.buffer_size - 1) + " bytes and cannot be read";
    Stop(encoding_problem_);
    Note(path_ + ": " + problem_ + "; name a character set such as windows-1252");
  }
}

bool DataStoreConfig::OpenFileEncoding(FileEncoding& encoding) const {
  std::string error = encoding_problem_;
  if (error.empty() && encoding.Open(ForeAftFileEncoding, error)) return true;
  Report(error);
  return false;
}

}  // namespace palvo
