#include <algorithm>
#include <iterator>
#include <optional>

#include "core/absolute_path.h"
#include "core/odbc/db_error.h"
#include "core/odbc/odbc_transaction.h"
#include "core/report.h"
#include "core/text.h"
#include "receiving/export/export_processor.h"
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

Status ExportProcessor::WriteHeaders() {
  header00201odbc& header = records_->header;
  if (const Status opened = OpenLevel(1); opened != status::kOk) return opened;
  while (!header.IsEOF()) {
    if (const Status written = WriteRecord(1); written != status::kOk) return written;
    // The keys are read from the fetched row as it stands.
    current_header_ = header.UniqueID;
    current_line_ = 0;
    written_headers_.push_back(current_header_);
    if (const Status lines = WriteLines(); lines != status::kOk) return lines;
    if (const Status moved = MoveToNext(header); moved != status::kOk) return moved;
  }
  return CloseLevel(1);
}

Status ExportProcessor::WriteLines() {
  line00201odbc& line = records_->line;
  if (const Status opened = OpenLevel(2); opened != status::kOk) return opened;
  while (!line.IsEOF()) {
    if (const Status written = WriteRecord(2); written != status::kOk) return written;
    current_line_ = line.Line;
    if (const Status details = WriteDetails(); details != status::kOk) return details;
    if (const Status moved = MoveToNext(line); moved != status::kOk) return moved;
  }
  return CloseLevel(2);
}

Status ExportProcessor::WriteDetails() {
  detail00202odbc& detail = records_->detail;
  if (const Status opened = OpenLevel(3); opened != status::kOk) return opened;
  while (!detail.IsEOF()) {
    if (const Status written = WriteRecord(3); written != status::kOk) return written;
    if (const Status moved = MoveToNext(detail); moved != status::kOk) return moved;
  }
  return CloseLevel(3);
}

}  // namespace palvo
