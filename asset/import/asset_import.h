#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "asset/import/import_line.h"
#include "asset/store/asset_records.h"
#include "asset/store/sqlite_database.h"
#include "asset/store/sqlite_savepoint.h"
#include "asset/store/sqlite_transaction.h"
#include "core/commit_group.h"
#include "core/file_encoding.h"
#include "core/file_handle.h"
#include "core/import_summary.h"
#include "core/progress.h"
#include "core/status.h"

// The asset plug-in's Fore: locations, departments and assets from the
// import file into the data store, one pass per AssetImportTable selector.
namespace palvo::asset {

class AssetImportProcessor {
 public:
  AssetImportProcessor() = default;
  virtual ~AssetImportProcessor() = default;
  AssetImportProcessor(const AssetImportProcessor&) = delete;
  AssetImportProcessor& operator=(const AssetImportProcessor&) = delete;

  // One full pass over the import file for the selector.
  Status Process(AssetImportTable table);

  // The steps of a pass.
  void LoadLayout();
  Status OpenImportFile(const std::string& path);  // 0 or -12
  Status ReadImportLine();                         // 0, or -13 when no line is left
  Status CloseImportFile();                        // always 0
  bool IsNewKey() const;
  Status ApplyLine();

  // The record updates of the current pass (asset_updates.cpp).
  Status UpdateConfigElement(std::int32_t config_id, std::int32_t element_id,
                             const std::string& text);
  Status UpdateAsset();
  // 0, -5 for a flag the database rejects (the row is kept), or -8 when the
  // store cannot write it (the row fails with it).
  Status FlagForHandhelds(std::int32_t pcuid);

  const ImportLine& line() const { return line_; }
  const std::string& sql_text() const { return sql_; }

 private:
  Status AddConfigElement(std::int32_t config_id, std::int32_t element_id, const std::string& text);
  Status RenameConfigElement(const std::string& text);
  Status AddAsset();
  Status ChangeAsset();
  Status SaveRow(DaoRecordset& record, std::optional<SqliteSavepoint>& row);
  Status ReadNewKey(std::int32_t& key);
  Status CommitRow(std::optional<SqliteSavepoint>& row, std::size_t& count);
  Status CommitGroupNow();
  void KeepGroupWritten() noexcept;
  void EndPass() noexcept;
  void NoteSummary(double seconds) const;
  void NoteUnreadBytes(const Conversion& conversion) const;

  void NoteLine(const std::string& what) const;
  void NoteNotUtf8();

  AssetImportTable table_ = eTabLocation;
  AssetImportLayout layout_{};
  ImportLine line_;
  std::string raw_line_;
  // Where the line last read stands in the file: its line (from 1), and
  // for the rest of a line longer than the buffer, the bytes before it.
  std::size_t line_number_ = 0;
  std::size_t line_offset_ = 0;
  bool line_cut_ = false;
  std::string import_path_;
  FileEncoding encoding_;  // of the import file, opened by every pass
  std::int32_t previous_location_ = -1;
  std::int32_t previous_department_ = -1;
  std::string sql_;
  ImportCounts counts_;  // of the current pass, for its summary note
  bool not_utf8_noted_ = false;
  SqliteDatabase database_;
  // The rows written since the last commit, during a pass only.
  std::optional<SqliteTransaction> group_;
  CommitGroup group_clock_;
  // During a pass only.
  std::optional<config01dao> config_;
  std::optional<identity01daoRS> identity_;
  std::optional<master03dao> master_;
  FilePtr file_;
  std::optional<ProgressLine> progress_;  // while the pass reads the file
  std::int64_t bytes_read_ = 0;
};

// Fore: the three passes in order, stopping at the first that fails with
// the box naming its selector. Returns 0 or that pass's status.
Status RunAssetImport(AssetImportProcessor& processor);

}  // namespace palvo::asset
