#pragma once

#include <string>

#include "asset/store/asset_records.h"
#include "asset/store/sqlite_database.h"
#include "core/file_encoding.h"
#include "core/file_handle.h"
#include "core/status.h"

// The asset plug-in's Aft: rewrites the export file with one record per
// scan and one per asset that was never scanned.
namespace palvo::asset {

class AssetExportProcessor {
 public:
  AssetExportProcessor() = default;
  virtual ~AssetExportProcessor() = default;
  AssetExportProcessor(const AssetExportProcessor&) = delete;
  AssetExportProcessor& operator=(const AssetExportProcessor&) = delete;

  Status Export();

  // The steps of the export.
  Status OpenExportFile(const std::string& path);         // 0 or -14
  Status OpenAssetQuery(masterexport04dao& query);        // 0 or -3
  Status WriteAssetRecord(const masterexport04dao& row);  // 0 or -15
  Status CloseExportFile();                               // 0, or -15 when the flush fails
  Status CloseAssetQuery(masterexport04dao& query);       // 0 or -4

  const std::string& sql_text() const { return sql_; }

 private:
  // What the export wrote, for its summary note.
  struct Counts {
    int records = 0;
    int scanned = 0;
    int not_scanned = 0;
  };

  void NoteUnreadDates(const masterexport04dao& row) const;

  std::string sql_;
  std::string path_;
  std::string record_;  // the record being written, kept from row to row
  Counts counts_;
  SqliteDatabase database_;
  FilePtr file_;           // during the export only
  FileEncoding encoding_;  // of the export file
};

}  // namespace palvo::asset
