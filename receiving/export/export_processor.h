#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/datastore_config.h"
#include "core/file_encoding.h"
#include "core/odbc/odbc_database.h"
#include "core/status.h"
#include "receiving/export/export_file.h"
#include "receiving/export/record_format.h"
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
        config(database) {}
  vendor01odbc vendor;
  item01odbc item;
  header00201odbc header;
  line00201odbc line;
  detail00202odbc detail;
  config02odbc config;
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
  Status WriteLines();
  Status WriteDetails();
  Status OpenLevel(int level);
  Status CloseLevel(int level);
  Status MoveToNext(OdbcRecordset& records);
  Status MarkWrittenHeaders();
  // What a marking that failed left in the store.
  enum class Marking { kNone, kAll, kUnknown };
  Marking ReadMarking();
  void KeepPendingRecord();
  Status ResolvePending();
  void NoteSummary();
  void NoteUnreadDates(int level) const;
  void CutBackFile();

  ExportFile file_;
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
