#include <algorithm>
#include <iterator>
#include <optional>

#include "core/absolute_path.h"
#include "core/odbc/db_error.h"
#include "core/odbc/odbc_transaction.h"
#include "core/report.h"
#include "core/text.h"
#include "receiving/export/export_processor.h"
#include "receiving/store/db_step.h"
#include "receiving/store/failure_report.h"
#include "receiving/store/receiving_session.h"

namespace palvo {

Status ExportProcessor::Export() {
  DataStoreConfig config(kReceivingSettings);
  connect_string_ = BuildConnectString(ConnectForm::kExport, config);
  records_ = std::make_unique<ExportRecords>(database_);
  written_headers_.clear();
  std::fill(std::begin(records_written_), std::end(records_written_), 0);

  const Status result = RunPass(config);

  // The record objects go before the session is closed.
  records_.reset();
  file_.Release();
  written_headers_.clear();
  if (result == status::kOk || result == status::kUpdateStatement) database_.Close();
  return result;
}

// Session, file, the receipts, then the marking. A pass that fails before
// its headers are marked cuts the file back to where it began, so the file
// holds the records of complete passes only and the next pass writes these
// receipts again, whole.
Status ExportProcessor::RunPass(const DataStoreConfig& config) {
  if (const Status store = CheckStorePath(config); store != status::kOk) return store;
  // A setting that cannot be used fails the pass before the store or the
  // file is touched.
  if (!config.OpenFileEncoding(encoding_)) return status::kOpenExportFile;
  text_refused_ = false;
  if (const Status opened = OpenReceivingSession(database_, ConnectForm::kExport, config);
      opened != status::kOk) {
    return opened;
  }
  // The file's path is the file's step: settings that cannot be read have
  // already failed the session with its boxes.
  export_path_ = config.ForeAftExportFile;
  if (const Status path =
          RequireAbsolutePath("ForeAftExportFile", export_path_, status::kOpenExportFile);
      path != status::kOk) {
    return path;
  }
  if (!file_.Open(export_path_)) {
    Note("cannot open the export file " + export_path_ + ": " + file_.Error());
    return status::kOpenExportFile;
  }

  if (const Status resolved = ResolvePending(); resolved != status::kOk) {
    file_.Release();
    return resolved;
  }
  Status result = ReadAndWrite();
  // Records count as written only once the file has taken them all.
  if (result == status::kOk && !file_.Close()) result = status::kWriteExport;
  if (result == status::kWriteExport && !text_refused_) {
    Note("cannot write the export file " + export_path_ + ": " + file_.Error());
  }
  if (result != status::kOk) {
    CutBackFile();
    return result;
  }

  if (before_marking_) before_marking_(database_);
  const Status marked = MarkWrittenHeaders();
  if (marked == status::kOk) NoteSummary();
  return marked;
}

// An SQLite store's database file must be named by an absolute path; a
// relative one fails the session's step before anything is touched.
Status ExportProcessor::CheckStorePath(const DataStoreConfig& config) {
  if (!IsSqliteDriver(config.Driver)) return status::kOk;
  return RequireAbsolutePath("MySQL_DB", config.DB, status::kOpenSession);
}

// Drops this pass's records, unless another program changed the file
// meanwhile: then the file stays as that program left it.
void ExportProcessor::CutBackFile() {
  if (file_.CutBack() == ExportFile::CutResult::kChangedByOther) {
    Note("the export file " + export_path_ +
         " was changed by another program during the pass: it is left as it is");
  }
}

// The receipts are read in one read transaction, so that the pass sees one
// state of them and SQLite takes its read lock once. It ends before the
// marking, which the hand-held synchronisation must not wait for. Within it
// a vendor, item or list text is looked up once. Without it (a driver that
// refuses) every query reads on its own.
Status ExportProcessor::ReadAndWrite() {
  std::optional<OdbcTransaction> reading;
  try {
    reading.emplace(database_);
    reading_one_state_ = true;
  } catch (const DbError&) {
  }
  const Status written = WriteHeaders();
  reading_one_state_ = false;
  looked_up_.clear();
  return written;
}

// The headers are read a block at a time; a header row that cannot be
// reached ends the pass after the rows before it are written, as when each
// header is written before the next is read.
Status ExportProcessor::WriteHeaders() {
  header00201odbc& header = records_->header;
  sql_text_ = HeaderQuery();
  if (const Status opened = DbStep(sql_text_, status::kOpenQuery, [&] { header.Open(sql_text_); });
      opened != status::kOk) {
    return opened;
  }
  header_on_unread_row_ = true;
  header_failure_.reset();
  Status written = status::kOk;
  for (ReadHeaderBlock(); written == status::kOk && !block_headers_.empty(); ReadHeaderBlock()) {
    written = WriteHeaderBlock();
    if (header_failure_) break;
  }
  std::fill(std::begin(unread_dates_), std::end(unread_dates_), nullptr);
  block_headers_.clear();
  block_lines_.clear();
  block_details_.clear();
  if (written != status::kOk) return written;
  if (header_failure_) {
    ReportDbFailure(sql_text_, *header_failure_);
    return status::kOpenQuery;
  }
  return CloseLevel(1);
}

// Up to a block of header rows from the header query, with the numbers
// their records look up.
void ExportProcessor::ReadHeaderBlock() {
  header00201odbc& header = records_->header;
  block_headers_.clear();
  block_vendors_.clear();
  block_list_elements_.clear();
  while (block_headers_.size() < HeadersPerBlock() && !header_failure_) {
    if (!header_on_unread_row_) {
      try {
        header.MoveNext();
      } catch (const DbError& error) {
        header_failure_ = error;
        break;
      }
      header_on_unread_row_ = true;
    }
    if (header.IsEOF()) break;
    block_headers_.push_back({CaptureValues(header), header.UnreadDates(), header.UniqueID});
    block_vendors_.push_back(header.VendorID);
    block_list_elements_.insert(block_list_elements_.end(),
                                {header.UserID, header.LocationID1, header.LocationID2});
    header_on_unread_row_ = false;
  }
}

// The block's records: each header, its lines and their details. The lines
// are read when the first header's are needed, the details when the first
// line's are.
Status ExportProcessor::WriteHeaderBlock() {
  header00201odbc& header = records_->header;
  block_lines_read_ = false;
  block_details_read_ = false;
  block_items_.clear();
  LookUpHeaderTexts();
  for (const ReadAheadRow& row : block_headers_) {
    RestoreValues(header, row.values);
    unread_dates_[0] = &row.unread_dates;
    if (const Status written = WriteRecord(1); written != status::kOk) return written;
    current_header_ = row.header_id;
    current_line_ = 0;
    written_headers_.push_back(current_header_);
    if (const Status lines = WriteLines(); lines != status::kOk) return lines;
  }
  return status::kOk;
}

Status ExportProcessor::WriteLines() {
  ShowLevelQuery(2);
  if (!block_lines_read_) {
    block_lines_read_ = true;
    if (const Status read = ReadBlockRows(2); read != status::kOk) return read;
    LookUpItemTexts();
  }
  const auto first = std::partition_point(
      block_lines_.begin(), block_lines_.end(),
      [&](const ReadAheadRow& row) { return row.header_id < current_header_; });
  for (auto line = first; line != block_lines_.end() && line->header_id == current_header_;
       ++line) {
    RestoreValues(records_->line, line->values);
    unread_dates_[1] = &line->unread_dates;
    if (const Status written = WriteRecord(2); written != status::kOk) return written;
    current_line_ = line->line;
    if (const Status details = WriteDetails(); details != status::kOk) return details;
  }
  return status::kOk;
}

Status ExportProcessor::WriteDetails() {
  ShowLevelQuery(3);
  if (!block_details_read_) {
    block_details_read_ = true;
    if (const Status read = ReadBlockRows(3); read != status::kOk) return read;
  }
  const auto before = [&](const ReadAheadRow& row) {
    return row.header_id != current_header_ ? row.header_id < current_header_
                                            : row.line < current_line_;
  };
  const auto first = std::partition_point(block_details_.begin(), block_details_.end(), before);
  for (auto detail = first; detail != block_details_.end() &&
                            detail->header_id == current_header_ && detail->line == current_line_;
       ++detail) {
    RestoreValues(records_->detail, detail->values);
    unread_dates_[2] = &detail->unread_dates;
    if (const Status written = WriteRecord(3); written != status::kOk) return written;
  }
  return status::kOk;
}

}  // namespace palvo
