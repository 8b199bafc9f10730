#include "receiving/import/import_processor.h"

#include <cerrno>
#include <chrono>
#include <optional>
#include <utility>

#include "core/absolute_path.h"
#include "core/datastore_config.h"
#include "core/format.h"
#include "core/report.h"
#include "core/run_record.h"
#include "core/text.h"
#include "core/unreadable_bytes.h"
#include "receiving/import/import_fields.h"
#include "receiving/import/import_file_removal.h"
#include "receiving/import/import_kind.h"
#include "receiving/import/import_notes.h"
#include "receiving/import/import_sql.h"
#include "receiving/import/key_lookup.h"
#include "receiving/import/row_values.h"
#include "receiving/store/db_step.h"
#include "receiving/store/receiving_session.h"

namespace palvo {

using namespace import_sql;

ImportProcessor::ImportProcessor() = default;

ImportProcessor::~ImportProcessor() = default;

Status ImportProcessor::Process(ImportTable selector) {
  selector_ = selector;
  const bool first_pass = !first_pass_done_;
  first_pass_done_ = true;
  records_ = std::make_unique<ImportRecords>(database_);
  counts_ = ImportPassCounts{};
  pass_reading_ = false;
  failed_writes_ = 0;
  LoadLayout();
  const auto start = std::chrono::steady_clock::now();
  bool completed = false;
  Status result = status::kOk;
  {
    DataStoreConfig config(kReceivingSettings);
    import_file_path_ = config.ForeAftImportFile;
    result = RunPass(config, completed);
  }
  ReleasePass();
  if (pass_reading_) {
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
    EndPassNotes(taken.count(), completed);
  }
  // A file that only appeared after the first pass has records of kinds
  // that were never applied: it must not be deleted.
  if (first_pass && !file_opened_) file_changed_ = true;
  // The file goes only after all five passes have read it to its end, and
  // only when no record of it was cut off.
  if (completed && selector == eTabCustomerItem) {
    if (file_cut_off_) {
      Note("import file " + import_file_path_ +
           " is kept: its last line is cut off, and the business system is to write the file "
           "again");
    } else {
      DeleteImportFile();
    }
  }
  return result;
}

// The pass's count of short lines beyond those it noted, and its summary.
void ImportProcessor::EndPassNotes(double seconds, bool completed) {
  const char* kind = KindOf(selector_)->name;
  if (const std::string more = MoreShortLinesNote(kind, import_file_path_, counts_);
      !more.empty()) {
    Note(more);
  }
  Note(PassSummaryNote(kind, import_file_path_, counts_, seconds, completed));
  RecordPass(kind, ImportRunCounts(counts_));
}

// Reads the whole file, applying the records of the pass's kind. `completed`
// tells whether the file was read to its end.
Status ImportProcessor::RunPass(const DataStoreConfig& config, bool& completed) {
  // Paths are checked where the pass uses them, after the settings' own
  // boxes: a relative one would depend on the folder the run started in.
  if (!import_file_path_.empty() && RequireAbsolutePath("ForeAftImportFile", import_file_path_,
                                                        status::kOpenImportFile) != status::kOk) {
    return status::kOpenImportFile;
  }
  if (OpenImportFile() != status::kOk) {
    if (open_error_ != ENOENT) return status::kOpenImportFile;
    if (!missing_file_noted_ && !import_file_path_.empty()) {
      Note("no import file at " + import_file_path_ + ": nothing to import");
    }
    missing_file_noted_ = true;
    return status::kOk;
  }
  // A setting that cannot be used fails the pass before the store is
  // touched; the file stays for the next import.
  if (!config.OpenFileEncoding(encoding_)) return status::kOpenImportFile;
  notes_lines_ = !lines_noted_;
  lines_noted_ = true;
  if (IsSqliteDriver(config.Driver) &&
      RequireAbsolutePath("MySQL_DB", config.DB, status::kOpenSession) != status::kOk) {
    return status::kOpenSession;
  }
  Status result = OpenReceivingSession(database_, ConnectForm::kImport, config);
  if (result != status::kOk) return result;
  pass_reading_ = true;

  result = row_by_row_ ? RunRowByRow() : RunInBlocks();
  if (result != status::kOk) return result;

  CloseImportFile();
  database_.Close();
  completed = true;
  return status::kOk;
}

// Every record written with its own statements, in commit groups.
Status ImportProcessor::RunRowByRow() {
  Status result = status::kOk;
  for (;;) {
    OpenReadingGroup();
    result = ReadImportLine();
    if (result != status::kOk) break;
    if (record_ready_) {
      if (Status applied = ApplyLine(); applied != status::kOk) {
        EndGroupAfterFailure();
        return applied;
      }
    }
    if (Status committed = LineDoneInGroup(); committed != status::kOk) return committed;
  }
  if (result != status::kEndOfImportFile) {
    EndGroupAfterFailure();
    return result;
  }
  return CommitGroupNow("update of");
}

void ImportProcessor::ReleasePass() {
  block_.clear();
  block_records_ = 0;
  block_short_lines_ = 0;
  quiet_lines_ = 0;
  held_notes_ = nullptr;
  group_.reset();
  row_half_written_ = false;
  CloseImportFile();
  progress_.reset();
  records_.reset();
  database_.Close();
}

Status ImportProcessor::LoadLayout() {
  palvo::LoadLayout(selector_, layout_);
  return status::kOk;
}

// A missing file is nothing to import. One that is there but cannot be
// opened must not pass for missing: its records would never be imported.
Status ImportProcessor::OpenImportFile() {
  open_error_ = import_file_.Open(import_file_path_);
  if (open_error_ != 0) {
    if (open_error_ != ENOENT) Report(ImportFileFailureText(import_file_path_, open_error_));
    return status::kOpenImportFile;
  }
  if (!file_opened_) {
    read_identity_ = import_file_.Identity();
  } else if (!(import_file_.Identity() == read_identity_)) {
    file_changed_ = true;
  }
  file_opened_ = true;
  bytes_read_ = 0;
  progress_.emplace(Format("recvlink %s import", KindOf(selector_)->name),
                    import_file_.Identity().size);
  return status::kOk;
}

Status ImportProcessor::CloseImportFile() {
  import_file_.Close();
  return status::kOk;
}

Status ImportProcessor::ReadImportLine() {
  FileLine line;
  switch (ReadFileLine(line)) {
    case LineRead::kEnd:
      return status::kEndOfImportFile;
    case LineRead::kFailed:
      return ReportUnreadFile(errno != 0 ? errno : EIO);
    case LineRead::kLine:
      break;
  }
  return TakeLine(line) ? FinishRecord() : status::kOk;
}

// Not the end of the file: the records after this point were never read, so
// the pass fails and the file stays for the next import.
Status ImportProcessor::ReportUnreadFile(int error_number) {
  Report(ImportFileFailureText(import_file_path_, error_number));
  return status::kOpenImportFile;
}

LineRead ImportProcessor::ReadFileLine(FileLine& line) {
  std::string_view text;
  line.continues = import_file_.LineCut();
  const LineRead read = import_file_.ReadLine(text, encoding_);
  if (read != LineRead::kLine) return read;
  line.text.assign(text);
  line.number = import_file_.LineNumber();
  line.offset = import_file_.LineOffset();
  line.cut = import_file_.LineCut();
  line.unended = import_file_.LineUnended();
  bytes_read_ += static_cast<std::int64_t>(text.size()) + 1;  // near enough for the line ends
  if (progress_) progress_->Update(bytes_read_, line.number);
  return read;
}

bool ImportProcessor::TakeLine(const FileLine& file_line) {
  const std::string_view line = file_line.text;
  line_number_ = file_line.number;
  line_offset_ = file_line.offset;
  record_ready_ = false;
  not_utf8_column_ = 0;
  // A line of a tag alone cut off at the end of the file is refused by the
  // pass of its tag, not noted as skipped.
  const bool cut_tag = file_line.unended && line.size() <= 4 && IsTagOfAnyKind(line.substr(0, 3));
  if (notes_lines_) {
    if (file_line.cut) NoteLine(LongLineReason());
    if (const std::string reason = SkippedLineReason(line);
        !file_line.continues && !reason.empty() && !cut_tag) {
      NoteLine(reason);
    }
    if (IsRecordOfAnyKind(line)) NoteNotUtf8(line);
  }
  const char* tag = KindOf(selector_)->tag;
  if (line.size() < 3 || line.substr(0, 3) != tag) return false;
  ++counts_.read;
  if (!MatchesPassTag(selector_, line)) {
    if (cut_tag) {
      file_cut_off_ = true;
      NoteRefused(CutOffLineReason(tag, 1));
    } else {
      ++counts_.skipped;  // a tag without fields is no record
    }
    return false;
  }
  if (const std::size_t zero = line.find('\0'); zero != std::string_view::npos) {
    ++counts_.refused;
    NoteLine(ZeroByteReason(line_offset_ + zero));
    return false;
  }
  const int missing = FirstMissingField(layout_, line, encoding_);
  if (missing >= 0 && file_line.unended) {
    file_cut_off_ = true;
    NoteRefused(CutOffLineReason(tag, missing));
    return false;
  }
  if (encoding_.IsUtf8()) {
    if (const std::size_t bad = InvalidUtf8Offset(line); bad != std::string_view::npos) {
      not_utf8_column_ = line_offset_ + bad + 1;
    }
  }
  // A text that does not convert is never stored broken: the record is left
  // out, and the pass goes on with the next line.
  if (Conversion c = ReadRecordFields(selector_, layout_, line, current_, encoding_); !c.ok) {
    NoteUnreadBytes(line, c);
    return false;
  }
  // Business systems send short records on purpose (an item of number and
  // description only): they are imported, and the first few are noted.
  if (missing >= 0 && short_lines_before_ + ++counts_.short_lines <= kShortLinesNoted) {
    NoteLine(ShortLineReason(tag, missing, LastLayoutField(layout_)));
  }
  return true;
}

// Turns the record's codes into keys and decides whether it is applied.
// Nothing is cached: every record sees the tables as they are now.
Status ImportProcessor::FinishRecord() {
  ImportRecord& r = current_;
  Status result = status::kOk;
  switch (selector_) {
    case eTabVendor:
    case eTabCustomer:
      record_ready_ = true;
      break;
    case eTabItem:
      // An unknown class leaves ClassID 0 and does not stop the item.
      result = FindKey(records_->config, records_->config.UniqueID, kFindClass, {r.ClassText},
                       r.ClassID, sql_text_);
      if (result == status::kOk) record_ready_ = true;
      break;
    case eTabVendorItem: {
      result = FindKey(records_->vendor, records_->vendor.UniqueID, kFindVendor, {r.VendorCode},
                       r.VendorID, sql_text_);
      if (result != status::kOk) break;
      result = FindKey(records_->item, records_->item.UniqueID, kFindItem, {r.ItemCode}, r.ItemID,
                       sql_text_);
      if (result != status::kOk) break;
      if (r.ItemID != 0) record_ready_ = true;
      // A code that another item holds for the same vendor is refused.
      bool taken = false;
      result =
          RowExists(records_->vendoritem, kVendorItemTaken,
                    {std::to_string(r.VendorID), r.ID, std::to_string(r.ItemID)}, taken, sql_text_);
      if (taken) record_ready_ = false;
      if (result != status::kOk) break;
      if (const std::string refusal = VendorItemRefusal(r, taken); !refusal.empty()) {
        NoteRefused(refusal);
      }
      break;
    }
    case eTabCustomerItem:
      result = FindKey(records_->customer, records_->customer.UniqueID, kFindCustomer,
                       {r.CustomerCode}, r.CustomerID, sql_text_);
      if (result != status::kOk) break;
      result = FindKey(records_->item, records_->item.UniqueID, kFindItem, {r.ItemCode}, r.ItemID,
                       sql_text_);
      if (result != status::kOk) break;
      if (r.CustomerID != 0 && r.ItemID != 0) {
        record_ready_ = true;
      } else {
        NoteRefused(CustomerItemRefusal(r));
      }
      break;
  }
  return result;
}

Status ImportProcessor::ApplyLine() {
  const ImportRecord& r = current_;
  switch (selector_) {
    case eTabVendor:
      return WriteRow(records_->vendor, kPartyColumns, kFindVendor, {r.ID});
    case eTabItem:
      return WriteRow(records_->item, kItemColumns, kFindItem, {r.ID});
    case eTabVendorItem:
      return WriteRow(records_->vendoritem, kVendorItemColumns, kFindVendorItem,
                      {std::to_string(r.VendorID), r.ID, std::to_string(r.ItemID)});
    case eTabCustomer:
      return WriteRow(records_->customer, kPartyColumns, kFindCustomer, {r.ID});
    case eTabCustomerItem:
      // Sent with parameters; its boxes show it with the numbers filled in.
      return WriteRow(records_->customeritem, kCustomerItemColumns, kFindCustomerItem,
                      {std::to_string(r.CustomerID), std::to_string(r.ItemID)},
                      Format(kShownCustomerItemQuery, "customeritem",
                             static_cast<long>(r.CustomerID), static_cast<long>(r.ItemID)));
  }
  return status::kOk;
}

// Finds the record's row; adds it when there is none, rewrites it when it
// differs. A row written is flagged for the hand-helds in the same
// transaction; a row up to date is neither written nor flagged.
template <class Rows, class Row>
Status ImportProcessor::WriteRow(Rows& rows, const ColumnMap<Row>& map, const std::string& sql,
                                 const std::vector<std::string>& params,
                                 const std::string& shown_sql) {
  Row& row = rows;
  sql_text_ = shown_sql.empty() ? sql : shown_sql;
  Status result = DbStep(sql_text_, status::kOpenQuery, [&] { rows.Open(sql, params); });
  if (result != status::kOk) return result;
  if (rows.IsEOF()) {
    result = AddRow(rows, [&] {
      SpaceIfEmpty(map, current_, row);
      FillNewRow(map, current_, row);
    });
    if (result == status::kOk) ++counts_.added;
  } else {
    // Stored empty texts read as blanks from here on, so that they count as
    // equal and are not rewritten when another column changes.
    SpaceIfEmpty(map, current_, row);
    if (IsUpToDate(map, current_, row)) {
      ++counts_.up_to_date;
    } else {
      result = UpdateRow(rows, rows.UniqueID, [&] { AssignCompared(map, current_, row); });
      if (result == status::kOk) ++counts_.changed;
    }
  }
  if (result != status::kOk) return result;
  return CloseRows(rows);
}

Status ImportProcessor::AddRow(OdbcRecordset& rows, const std::function<void()>& fill) {
  const char* table = KindOf(selector_)->store_table;
  Status result = DbStep(sql_text_, status::kAddNew, [&] {
    OpenGroup();
    rows.AddNew();
  });
  if (result != status::kOk) {
    NoteFailedWrite("insert into", table);
    return result;
  }
  rows.SetFieldNull("UniqueID");  // the database assigns the key
  fill();
  result = DbStep(sql_text_, status::kSaveRow, [&] { rows.Update(); });
  if (result != status::kOk) {
    NoteFailedWrite("insert into", table);
    return result;
  }
  row_half_written_ = true;
  std::int32_t unique_id = 0;
  result = NewRowKey(unique_id);
  if (result != status::kOk) return result;
  return FlagAndCommit(unique_id, "insert into");
}

Status ImportProcessor::UpdateRow(OdbcRecordset& rows, std::int32_t unique_id,
                                  const std::function<void()>& assign) {
  const char* table = KindOf(selector_)->store_table;
  Status result = DbStep(sql_text_, status::kEditRow, [&] {
    OpenGroup();
    rows.Edit();
  });
  if (result != status::kOk) {
    NoteFailedWrite("update of", table);
    return result;
  }
  assign();
  // Writes only the columns that now differ.
  result = DbStep(sql_text_, status::kSaveRow, [&] { rows.Update(); });
  if (result != status::kOk) {
    NoteFailedWrite("update of", table);
    return result;
  }
  row_half_written_ = true;
  return FlagAndCommit(unique_id, "update of");
}

// The key the database gave the row just added, on the same session.
Status ImportProcessor::NewRowKey(std::int32_t& unique_id) {
  identity01odbcRS& identity = records_->identity;
  sql_text_ = kIdentityQuery;
  Status result = DbStep(sql_text_, status::kOpenQuery, [&] { identity.Open(sql_text_); });
  if (result != status::kOk) return result;
  unique_id = identity.IsEOF() ? 0 : identity.ID;
  return DbStep(sql_text_, status::kCloseRecordset, [&] { identity.Close(); });
}

// The write and its flag reach the store together, in the row's commit
// group, or not at all; a flag the database rejects has been reported and
// does not undo the write, but the group is committed at once.
Status ImportProcessor::FlagAndCommit(std::int32_t unique_id, const char* write) {
  if (before_flag_) before_flag_(database_);
  const bool flagged = FlagForHandhelds(unique_id) == status::kOk;
  row_half_written_ = false;
  const bool due = group_clock_.RowDone();
  if (flagged && !due) return status::kOk;
  return CommitGroupNow(write);
}

void ImportProcessor::OpenGroup() {
  if (group_) return;
  group_.emplace(database_);
  group_clock_.Begin();
  group_counts_ = counts_;
}

// The lookups and row queries run inside the group too, so that SQLite
// takes its read lock once a group rather than once a statement. A group
// lasts half a second at most, so that other writers wait no longer. When
// it cannot begin here, the row's first write tries again and reports.
void ImportProcessor::OpenReadingGroup() noexcept {
  try {
    OpenGroup();
  } catch (const DbError&) {
  }
}

// A commit the store refuses leaves nothing of the group; the file stays
// and the next import writes it again.
Status ImportProcessor::CommitGroupNow(const char* write) {
  if (!group_) return status::kOk;
  if (group_clock_.Rows() == 0) {
    group_.reset();  // nothing written: the reads end without a word
    return status::kOk;
  }
  return CommitGroupStep(write);
}

// One more line read in the group; commits it when due.
Status ImportProcessor::LineDoneInGroup() {
  if (!group_ || !group_clock_.LineDone()) return status::kOk;
  return CommitGroupNow("update of");
}

Status ImportProcessor::CommitGroupStep(const char* write) {
  sql_text_ = kCommit;
  Status result = DbStep(sql_text_, status::kSaveRow, [&] { group_->Commit(); });
  group_.reset();
  if (result != status::kOk) {
    counts_ = group_counts_;  // nothing of the group is in the store
    NoteFailedWrite(write, KindOf(selector_)->store_table);
  }
  return result;
}

// A pass that stops at a failed step keeps the rows written before it, as
// it would had each committed on its own: a failed statement leaves nothing
// of itself. Only a row written but not yet flagged takes its group with it.
// The failure is reported already; a commit that fails now adds nothing.
void ImportProcessor::EndGroupAfterFailure() noexcept {
  if (group_ && !row_half_written_ && group_clock_.Rows() > 0) {
    try {
      group_->Commit();
    } catch (const DbError&) {
      counts_ = group_counts_;
    }
  } else if (group_ && row_half_written_) {
    counts_ = group_counts_;  // the group is rolled back
  }
  group_.reset();
  row_half_written_ = false;
}

Status ImportProcessor::CloseRows(OdbcRecordset& rows) {
  return DbStep(sql_text_, status::kCloseRecordset, [&] { rows.Close(); });
}

// Marks the row modified for every hand-held that holds it. Change rows are
// never added here, so a row just added affects none.
Status ImportProcessor::FlagForHandhelds(std::int32_t unique_id) {
  const char* change_table = KindOf(selector_)->change_table;
  sql_text_ = Format(kFlagChangeRows, change_table, static_cast<long>(unique_id));
  Status result = DbStep(sql_text_, status::kUpdateStatement, [&] {
    database_.ExecuteForKey(Format(kFlagChangeRowsBound, change_table), unique_id);
  });
  if (result != status::kOk) NoteFailedWrite("update of", change_table);
  return result;
}

// Only the file that every pass read is removed.
Status ImportProcessor::DeleteImportFile() {
  if (!file_opened_) return status::kOk;
  file_opened_ = false;
  RemoveImportFile(import_file_path_, read_identity_, std::exchange(file_changed_, false));
  return status::kOk;
}

void ImportProcessor::EmitNote(std::string text) {
  if (held_notes_ != nullptr) {
    held_notes_->push_back(std::move(text));
  } else {
    Note(text);
  }
}

void ImportProcessor::NoteLine(const std::string& what) {
  EmitNote(LineNote(import_file_path_, line_number_, what));
}

void ImportProcessor::NoteRefused(const std::string& reason) {
  ++counts_.refused;
  NoteLine("refused: " + reason);
}

// `conversion` counts its offset in the line last read.
void ImportProcessor::NoteUnreadBytes(std::string_view line, const Conversion& conversion) {
  ++counts_.refused;
  const std::size_t column = line_offset_ + conversion.bad_offset + 1;
  EmitNote(Format("import file %s, line %zu, column %zu: %s; the %.3s record is not imported",
                  import_file_path_.c_str(), line_number_, column,
                  UnreadableBytesReason(line, conversion, encoding_).c_str(), line.data()));
}

void ImportProcessor::NoteFailedWrite(const char* write, const char* table) {
  ++failed_writes_;
  std::string note = FailedWriteNote(write, table, line_number_);
  if (not_utf8_column_ != 0) note += "; its " + NotUtf8Hint(not_utf8_column_);
  EmitNote(std::move(note));
}

// Once a run, for the first record line that is not UTF-8 where the file
// is read as UTF-8: its text is stored as it is, but a store on a server
// refuses it, and either way the file is likely in another character set.
void ImportProcessor::NoteNotUtf8(std::string_view line) {
  if (!encoding_.IsUtf8()) return;
  const std::size_t bad = InvalidUtf8Offset(line);
  if (bad == std::string_view::npos) return;
  const std::pair<std::size_t, std::size_t> at{line_number_, line_offset_ + bad};
  // A block's line taken again in its replay is noted again: its first
  // note was dropped with the block.
  if (not_utf8_at_ && *not_utf8_at_ != at) return;
  not_utf8_at_ = at;
  NoteLine(NotUtf8Hint(at.second + 1));
}

}  // namespace palvo
