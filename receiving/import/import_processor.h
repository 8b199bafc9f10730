#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/commit_group.h"
#include "core/file_encoding.h"
#include "core/odbc/odbc_database.h"
#include "core/odbc/odbc_recordset.h"
#include "core/odbc/odbc_transaction.h"
#include "core/progress.h"
#include "core/status.h"
#include "receiving/import/column_maps.h"
#include "receiving/import/import_file.h"
#include "receiving/import/import_layout.h"
#include "receiving/import/import_notes.h"
#include "receiving/import/import_record.h"
#include "receiving/import/import_records.h"
#include "receiving/import/import_table.h"

// The receiving import: one pass per table over the import file, adding or
// updating the rows the file names and flagging every written row for the
// hand-helds.
namespace palvo {

class DataStoreConfig;

class ImportProcessor {
 public:
  ImportProcessor();
  virtual ~ImportProcessor();
  ImportProcessor(const ImportProcessor&) = delete;
  ImportProcessor& operator=(const ImportProcessor&) = delete;

  // One whole pass over the import file for the selector's record kind.
  Status Process(ImportTable selector);

  // The layout of the current selector. Always 0.
  Status LoadLayout();
  // 0, or -12 with no stream. A file that exists but cannot be opened is
  // reported; a missing one is not.
  Status OpenImportFile();
  // Always 0; FileOpened stays as it is.
  Status CloseImportFile();
  // 0 (RecordReady tells whether to apply), -13 at the end of the file, -12
  // when the file cannot be read, or the status of a failed lookup.
  Status ReadImportLine();
  // Removes the import file the passes read; always 0.
  Status DeleteImportFile();
  // Adds or updates the current record's row; 0 or the failed step's status.
  Status ApplyLine();
  // Sets ModiAttrib in the change rows of a written row; 0 or -5.
  Status FlagForHandhelds(std::int32_t unique_id);

  ImportTable Selector() const { return selector_; }
  const ImportLayout& Layout() const { return layout_; }
  bool FileOpened() const { return file_opened_; }
  bool RecordReady() const { return record_ready_; }
  bool ImportFileIsOpen() const { return import_file_.IsOpen(); }
  const std::string& ImportFilePath() const { return import_file_path_; }
  const std::string& SqlText() const { return sql_text_; }
  const ImportRecord& Current() const { return current_; }
  bool HasRecordObjects() const { return records_ != nullptr; }

  // For tests: runs on the pass's session inside the transaction, after
  // rows were written and just before they are flagged: once a row in the
  // row-by-row form, once a block in the set-wise form.
  void SetBeforeFlag(std::function<void(OdbcDatabase&)> hook) { before_flag_ = std::move(hook); }
  // For tests: every record written with its own statements, the form a
  // block falls back to, instead of in blocks.
  void SetRowByRow(bool row_by_row) { row_by_row_ = row_by_row; }

  // Records of the pass's kind in one block of the set-wise form.
  static constexpr std::size_t kBlockRecords = 1000;

 private:
  // A line of the file as read, kept until its block is written.
  struct FileLine {
    std::string text;
    std::size_t number = 0;  // as ImportFile::LineNumber
    std::size_t offset = 0;  // as ImportFile::LineOffset
    bool continues = false;  // the rest of a line longer than the buffer
    bool cut = false;        // the start of a line longer than the buffer
    bool unended = false;    // the last line of the file, without a line feed
  };
  // A line of a block with what reading it gave.
  struct BlockEntry {
    FileLine line;
    std::vector<std::string> notes;  // in the order the row-by-row form gives them
    ImportPassCounts counts;
    std::optional<ImportRecord> record;  // of the pass's kind, converted
    std::size_t quiet_lines_before = 0;  // lines not kept, read before this one
  };
  // The rows a block's query found, by the signature of the record that
  // names them (BlockSignature), each as its values in exchange order.
  struct FoundRow {
    std::int32_t unique_id = 0;
    std::int32_t item_id = 0;  // vendor items: the item of a row of the code
    std::vector<FieldValue> values;
  };
  using FoundRows = std::unordered_map<std::string, std::vector<FoundRow>>;
  // Of an entry before its block is written.
  struct EntryState {
    ImportPassCounts counts;
    std::size_t notes = 0;
  };

  Status RunPass(const DataStoreConfig& config, bool& completed);
  void EndPassNotes(double seconds, bool completed);
  Status RunRowByRow();
  Status RunInBlocks();
  void ReleasePass();

  // Reading a line: the file's next line, then what it holds. TakeLine
  // notes what the line is and reads the record of the pass's kind into
  // the current record; true when it did.
  LineRead ReadFileLine(FileLine& line);
  bool TakeLine(const FileLine& line);
  // Reports a file that stopped being readable; -12.
  Status ReportUnreadFile(int error_number);

  // The set-wise form (set_wise_import.cpp): a block of up to
  // kBlockRecords records found with one query a table, compared in memory,
  // written with multi-row inserts and flagged with one statement. A block
  // that cannot be told apart that way, or meets any database failure, is
  // rolled back and written again in the row-by-row form, so its reports,
  // statuses and the rows it leaves are the same.
  void HoldLine(FileLine& line);  // takes the line's text when it keeps it
  Status ApplyBlock();
  std::vector<EntryState> BlockState() const;
  void RetryBlockAfterConflict(const std::vector<EntryState>& before, int tried);
  bool WriteBlock(std::size_t& span);
  Status ReplayBlock(std::size_t span);
  void TakeBlock(std::size_t span);
  void DropBlockFront(std::size_t span);
  std::size_t PlainCodeSpan() const;
  bool LookUpBlockKeys(std::size_t span);
  std::size_t DistinctRowSpan(std::size_t span) const;
  bool FetchBlockRows(const std::vector<std::size_t>& entries, FoundRows& found);
  template <class Rows, class Row>
  bool WriteBlockRows(Rows& rows, const ColumnMap<Row>& map, std::size_t span);
  std::vector<const FoundRow*> NamedRows(const FoundRows& found, const ImportRecord& r) const;
  bool DecideBlockRecord(BlockEntry& entry, const FoundRows& found, const FoundRow*& stored);
  std::string BlockSignature(const ImportRecord& r) const;
  bool NewRowKeys(const std::vector<std::size_t>& added, std::vector<std::int32_t>& keys);
  void FlagBlockRows(const std::vector<std::int32_t>& unique_ids);
  void SaveKeyCounter();
  void RestoreKeyCounter() noexcept;

  // Turns the codes of the record just read into keys; decides whether it
  // is applied.
  Status FinishRecord();

  // Steps of ApplyLine.
  // `Row` is the record class of the map, or one derived from it. The boxes
  // show `shown_sql` when it is given, else `sql`.
  template <class Rows, class Row>
  Status WriteRow(Rows& rows, const ColumnMap<Row>& map, const std::string& sql,
                  const std::vector<std::string>& params, const std::string& shown_sql = "");
  Status AddRow(OdbcRecordset& rows, const std::function<void()>& fill);
  Status UpdateRow(OdbcRecordset& rows, std::int32_t unique_id,
                   const std::function<void()>& assign);
  Status NewRowKey(std::int32_t& unique_id);
  Status FlagAndCommit(std::int32_t unique_id, const char* write);
  Status CloseRows(OdbcRecordset& rows);
  // The commit group (core/commit_group.h): opened by a row's first step,
  // committed when due, at the end of the pass, and after a failed flag.
  void OpenGroup();
  void OpenReadingGroup() noexcept;
  Status CommitGroupNow(const char* write);
  Status CommitGroupStep(const char* write);
  Status LineDoneInGroup();
  void EndGroupAfterFailure() noexcept;

  // Notes of a pass.
  void NoteLine(const std::string& what);
  void NoteRefused(const std::string& reason);
  void NoteUnreadBytes(std::string_view line, const Conversion& conversion);
  void NoteFailedWrite(const char* write, const char* table);
  void NoteNotUtf8(std::string_view line);
  void NoteBlockReplayed(std::size_t first_line, std::size_t last_line, std::size_t records,
                         const std::string& reason);
  // A note now, or into the block's entry being read.
  void EmitNote(std::string text);

  ImportTable selector_ = eTabVendor;
  ImportLayout layout_;
  ImportFile import_file_;
  std::optional<ProgressLine> progress_;  // while the pass reads the file
  std::int64_t bytes_read_ = 0;
  FileEncoding encoding_;  // of the import file, opened by every pass
  bool file_opened_ = false;
  int open_error_ = 0;  // errno of the last failed OpenImportFile
  bool record_ready_ = false;
  std::string import_file_path_;
  std::string sql_text_;
  ImportRecord current_;
  // The number and offset of the line being taken, for its notes.
  std::size_t line_number_ = 0;
  std::size_t line_offset_ = 0;
  // The file as the first pass opened it; only that file is deleted.
  FileIdentity read_identity_;
  bool first_pass_done_ = false;
  // Not the file the first pass read: the first pass found none, or a later
  // pass opened another one. It is then left for the next import.
  bool file_changed_ = false;
  // The lines that belong to no pass are noted by the first pass that reads
  // the file, so once per run; so is a missing file.
  bool notes_lines_ = false;
  bool lines_noted_ = false;
  bool missing_file_noted_ = false;
  ImportPassCounts counts_;  // of the current pass
  // The counts when the commit group began: a group whose commit fails
  // takes its lines out of the counts again.
  ImportPassCounts group_counts_;
  bool pass_reading_ = false;  // the pass opened its session and reads the file
  // A record of the file was refused as cut off at its end: the file is kept.
  bool file_cut_off_ = false;
  // The line of the first record of the run whose text is not UTF-8, where
  // the file is read as UTF-8, and the byte's offset in that line.
  std::optional<std::pair<std::size_t, std::size_t>> not_utf8_at_;
  // Of the record being taken: the column (from 1) of its first byte that
  // is not UTF-8, 0 for none; the notes of its failed writes name it.
  std::size_t not_utf8_column_ = 0;
  std::size_t failed_writes_ = 0;  // noted in the pass, for the replay note
  // The short lines of the pass before the line being held, so that a line
  // held in a block is noted or counted as the row-by-row form does.
  std::size_t short_lines_before_ = 0;
  std::size_t block_short_lines_ = 0;  // of the lines held
  OdbcDatabase database_;              // declared before the records, so it outlives them
  // The rows written since the last commit of the pass.
  std::optional<OdbcTransaction> group_;
  CommitGroup group_clock_;
  // The current row is written but not yet flagged: a failure now leaves a
  // row its flag does not go with, so the group is given up.
  bool row_half_written_ = false;
  std::unique_ptr<ImportRecords> records_;
  std::function<void(OdbcDatabase&)> before_flag_;
  bool row_by_row_ = false;
  // The lines read and not yet written, and how many of them are records.
  std::vector<BlockEntry> block_;
  std::size_t block_records_ = 0;
  std::size_t quiet_lines_ = 0;                     // read since the last line kept
  std::vector<std::string>* held_notes_ = nullptr;  // while a block line is read
  std::optional<long> key_counter_;                 // of the table, before the block's inserts
};

}  // namespace palvo
