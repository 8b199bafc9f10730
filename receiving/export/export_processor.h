#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/datastore_config.h"
#include "core/file_encoding.h"
#include "core/odbc/db_error.h"
#include "core/odbc/odbc_database.h"
#include "core/status.h"
#include "receiving/export/export_file.h"
#include "receiving/export/record_format.h"
#include "receiving/store/code_key_rows.h"
#include "receiving/store/reference_tables.h"
#include "receiving/store/transaction_tables.h"

// The receiving export: appends every receipt that the hand-helds brought
// back and that is not yet exported (header002 rows with Status 0, their
// lines and details) to the export file, then marks those headers exported.
namespace palvo {

// The six record objects of one pass, all on the pass's session.
struct ExportRecords {
  explicit ExportRecords(OdbcDatabase& database)
      : vendor(database),
        item(database),
        header(database),
        line(database),
        detail(database),
        config(database),
        codes(database) {}
  vendor01odbc vendor;
  item01odbc item;
  header00201odbc header;
  line00201odbc line;
  detail00202odbc detail;
  config02odbc config;
  CodeKeyRows codes;  // the texts read ahead: a number and its text
};

// A receipt row read ahead, as its record class read it.
struct ReadAheadRow {
  std::vector<FieldValue> values;
  std::vector<std::string> unread_dates;
  std::int32_t header_id = 0;  // the header's UniqueID, or the HeaderID of a line or detail
  std::int32_t line = 0;       // of a line or detail
};

class ExportProcessor {
 public:
  ExportProcessor();
  virtual ~ExportProcessor();  // closes the session if still open
  ExportProcessor(const ExportProcessor&) = delete;
  ExportProcessor& operator=(const ExportProcessor&) = delete;

  // The whole pass. 0, or the status of the step that failed.
  Status Export();

  // Builds the record of a level (1 header, 2 line, 3 detail) from the
  // current rows and writes it. 0, or -15 when the file does not take it
  // or a text has no form in the file's character set (shown in a box);
  // any other level writes nothing.
  Status WriteRecord(int level);

  // The text of a stored number (LookupKind); empty when no row matches.
  // A failed step is reported and gives a one-byte marker instead: 0xFD
  // (open), 0xFA (edit) or 0xFC (close).
  std::string LookupText(int kind, std::int32_t id);

  // For tests: runs on the pass's session after the export file is closed,
  // just before the written headers are marked.
  void SetBeforeMarking(std::function<void(OdbcDatabase&)> hook) {
    before_marking_ = std::move(hook);
  }

 private:
  Status RunPass(const DataStoreConfig& config);
  Status CheckStorePath(const DataStoreConfig& config);
  Status ReadAndWrite();
  Status WriteHeaders();
  void ReadHeaderBlock();
  Status WriteHeaderBlock();
  Status WriteLines();
  Status WriteDetails();
  void ShowLevelQuery(int level);
  Status ReadBlockRows(int level);
  std::vector<std::string> BlockHeaderParams() const;
  static std::size_t HeadersPerBlock();
  static std::string HeaderQuery();
  Status CloseLevel(int level);
  // Reads, in a few statements, the texts the block's records look up.
  void LookUpHeaderTexts();
  void LookUpItemTexts();
  void LookUpTexts(int kind, std::vector<std::int32_t> ids);
  Status MarkWrittenHeaders();
  Status GiveUpTakenHeaders();
  // What a marking that failed left in the store.
  enum class Marking { kNone, kAll, kUnknown };
  Marking ReadMarking();
  void KeepPendingRecord();
  Status ResolvePending();
  void NoteSummary();
  void NoteUnreadDates(int level) const;
  void CutBackFile();

  ExportFile file_;
  // The receipts are read a block of headers at a time: the headers, then
  // all their lines, then all their details, each in one statement, kept in
  // memory for this block only.
  std::vector<ReadAheadRow> block_headers_;
  std::vector<ReadAheadRow> block_lines_;    // by header and line, in the order read within them
  std::vector<ReadAheadRow> block_details_;  // by header and line, in the order read within them
  // The numbers the block's records look up: vendors, list elements, items.
  std::vector<std::int32_t> block_vendors_;
  std::vector<std::int32_t> block_list_elements_;
  std::vector<std::int32_t> block_items_;
  bool block_lines_read_ = false;
  bool block_details_read_ = false;
  bool header_on_unread_row_ = false;      // the header query stands on a row not yet read ahead
  std::optional<DbError> header_failure_;  // of the read ahead, reported after the rows before it
  const std::vector<std::string>* unread_dates_[3] = {};  // of the rows being written
  std::int32_t current_header_ = 0;
  // Carried as stored (32-bit), so lines numbered above 32767 still find
  // their details.
  std::int32_t current_line_ = 0;
  std::string sql_text_;
  std::string connect_string_;  // never shown
  OdbcDatabase database_;       // declared before the records, so it outlives them
  std::unique_ptr<ExportRecords> records_;
  std::string export_path_;
  FileEncoding encoding_;                      // of the export file, opened by every pass
  bool text_refused_ = false;                  // the pass failed on a text, not on the file
  std::size_t records_written_[3] = {};        // headers, lines, details
  std::vector<std::int32_t> written_headers_;  // UniqueIDs, in the order written
  TextLookup lookup_;
  // The texts looked up in this pass's read transaction, by table and key;
  // none without one.
  using LookupKey = std::pair<int, std::int32_t>;
  bool reading_one_state_ = false;
  std::map<LookupKey, std::string> looked_up_;
  std::function<void(OdbcDatabase&)> before_marking_;
};

}  // namespace palvo
