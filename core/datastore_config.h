#pragma once

#include <cstddef>
#include <string>

#include "core/file_encoding.h"

// The DataStore settings, read afresh by every pass from the settings file
// (in place of the registry key "Software\Tarnell, Inc.\Palvo\DataStore").
namespace palvo {

// What differs between the two plug-ins' readers.
struct SettingsVariant {
  const char* access_path_value;  // "Access_Path" (receiving) or "Path" (asset)
  std::size_t buffer_size;        // read buffer in bytes, terminating zero included
  bool report_dll_conditions;     // show the two ForeAftDll boxes, or stop silently
};

inline constexpr SettingsVariant kReceivingSettings{"Access_Path", 256, true};
inline constexpr SettingsVariant kAssetSettings{"Path", 128, false};

// The settings key, as shown in the message for a key that cannot be opened.
inline constexpr const char* kDataStoreSubKey = "Software\\Tarnell, Inc.\\Palvo\\DataStore";

// Reads the whole key in its constructor, showing its boxes as it goes, each
// followed by a note that names the settings file and the value. A value
// that was not read stays empty.
class DataStoreConfig {
 public:
  explicit DataStoreConfig(const SettingsVariant& variant);
  virtual ~DataStoreConfig() = default;

  // False when the read stopped before it reached ForeAftExportFile: no
  // file or key, DBType missing or unknown, or a value of the chosen group,
  // ForeAftDll or ForeAftImportFile missing (or empty where that stops the
  // read), or ForeAftFileEncoding too long to read. A pass then has nothing
  // sound to work with and should fail with -2 rather than report success.
  bool Readable() const { return problem_.empty(); }
  // Why the read stopped, one line naming the value; empty when Readable.
  const std::string& Problem() const { return problem_; }
  // The DBType value as found (empty when missing).
  const std::string& DbType() const { return db_type_; }

  std::string AccessPath;
  std::string ForeAftDll;
  std::string ForeAftImportFile;
  std::string ForeAftExportFile;
  std::string Driver;
  std::string Server;
  std::string DB;
  std::string UID;
  std::string PWD;
  // The character set of the import and export files; missing or empty
  // means UTF-8 and is not reported.
  std::string ForeAftFileEncoding;

  // Takes ForeAftFileEncoding into `encoding`. False, after a box naming
  // the value, when the value cannot be read or names no character set the
  // files can be in; `encoding` is then left as it was.
  bool OpenFileEncoding(FileEncoding& encoding) const;

 private:
  void Stop(std::string problem);

  std::string path_;
  std::string db_type_;
  std::string problem_;
  std::string encoding_problem_;  // why ForeAftFileEncoding could not be read
};

// Watches the settings reads of one Fore or Aft call: an entry point
// creates one around its passes and asks it afterwards whether every
// DataStoreConfig read in the meantime was readable. Watches nest; the
// innermost one sees the reads.
class SettingsReadWatch {
 public:
  SettingsReadWatch();
  ~SettingsReadWatch();
  SettingsReadWatch(const SettingsReadWatch&) = delete;
  SettingsReadWatch& operator=(const SettingsReadWatch&) = delete;

  bool AllReadable() const { return problem_.empty(); }
  // The first unreadable read's Problem(); empty when AllReadable.
  const std::string& Problem() const { return problem_; }

 private:
  friend class DataStoreConfig;
  SettingsReadWatch* previous_;
  std::string problem_;
};

// The settings file: PALVO_REGISTRY, else /etc/palvo/registry.reg.
std::string SettingsFilePath();

// The full key path searched in the settings file.
std::string DataStoreKeyPath();

// One line saying why the settings file or its key cannot be read, for an
// error code of RegistryKey::Open, with what to do.
std::string SettingsOpenProblem(const std::string& path, int error);

}  // namespace palvo
