#include "receiving/export/export_processor.h"

#include <string>

#include "core/format.h"
#include "core/odbc/db_error.h"
#include "core/report.h"
#include "core/run_record.h"
#include "receiving/store/db_step.h"
#include "receiving/store/failure_report.h"

namespace palvo {

ExportProcessor::ExportProcessor()
    : lookup_([this](int kind, std::int32_t id) { return LookupText(kind, id); }) {}

ExportProcessor::~ExportProcessor() = default;

namespace {

// The record of a level as its box names it.
std::string RecordName(int level, const ExportRecords& records) {
  if (level == 1) return Format("HDR of header %ld", static_cast<long>(records.header.UniqueID));
  if (level == 2) {
    return Format("LIN of header %ld, line %ld", static_cast<long>(records.line.HeaderID),
                  static_cast<long>(records.line.Line));
  }
  return Format("DET of header %ld, line %d, detail %d", static_cast<long>(records.detail.HeaderID),
                records.detail.Line, records.detail.Detail);
}

}  // namespace

Status ExportProcessor::WriteRecord(int level) {
  std::string record;
  UnwritableText refusal;
  bool built = false;
  switch (level) {
    case 1:
      built = HeaderRecordText(records_->header, lookup_, encoding_, record, refusal);
      break;
    case 2:
      built = LineRecordText(records_->line, records_->header, lookup_, encoding_, record, refusal);
      break;
    case 3:
      built =
          DetailRecordText(records_->detail, records_->header, lookup_, encoding_, record, refusal);
      break;
    default:
      return status::kOk;
  }
  // Skipping the record would lose it, its header being marked exported:
  // the pass fails, and the receipts are written again, whole, once the
  // text or the setting is corrected.
  if (!built) {
    Report("Could not write export record " + RecordName(level, *records_) + ": " +
           UnwritableTextReason(refusal, encoding_));
    text_refused_ = true;
    return status::kWriteExport;
  }
  if (!file_.Write(record)) return status::kWriteExport;
  ++records_written_[level - 1];
  NoteUnreadDates(level);
  return status::kOk;
}

// A stored date that is no date and time is written as blanks; the record
// and the pass go on.
void ExportProcessor::NoteUnreadDates(int level) const {
  const OdbcRecordset& row = level == 1   ? static_cast<const OdbcRecordset&>(records_->header)
                             : level == 2 ? static_cast<const OdbcRecordset&>(records_->line)
                                          : static_cast<const OdbcRecordset&>(records_->detail);
  for (const std::string& column : row.UnreadDates()) {
    Note(RecordName(level, *records_) + ": " + column +
         " holds no date and time; its date is written blank");
  }
}

// One line on what a complete pass did.
void ExportProcessor::NoteSummary() {
  Note(
      Format("export to %s: %zu headers, %zu lines and %zu details written, %lld bytes appended, "
             "%zu headers marked",
             export_path_.c_str(), records_written_[0], records_written_[1], records_written_[2],
             static_cast<long long>(file_.WrittenLength()), written_headers_.size()));
  auto count = [](std::size_t n) { return static_cast<long long>(n); };
  RecordPass("export", {{"headers", count(records_written_[0])},
                        {"lines", count(records_written_[1])},
                        {"details", count(records_written_[2])},
                        {"bytes", static_cast<long long>(file_.WrittenLength())},
                        {"marked", count(written_headers_.size())}});
}

namespace {

// The statements of the three levels: as shown when they fail (formatted),
// and as run (bound, so that the prepared statement is reused).
constexpr const char* kHeaderQuery = "SELECT * from %s where Status = 0";
constexpr const char* kLineShown = "SELECT * from %s where HeaderID = %ld";
constexpr const char* kLineQuery = "SELECT * from line002 where HeaderID = ?";
constexpr const char* kDetailShown = "SELECT * from %s where HeaderID = %ld and Line =%d ";
constexpr const char* kDetailQuery = "SELECT * from detail002 where HeaderID = ? and Line = ?";

}  // namespace

// The SQL text always holds the statement as formatted; the rows are read
// through the same statement with its numbers bound, so that the prepared
// statement is reused from one header or line to the next.
Status ExportProcessor::OpenLevel(int level) {
  switch (level) {
    case 1:
      sql_text_ = Format(kHeaderQuery, "header002");
      return DbStep(sql_text_, status::kOpenQuery, [&] { records_->header.Open(sql_text_); });
    case 2:
      sql_text_ = Format(kLineShown, "line002", static_cast<long>(current_header_));
      return DbStep(sql_text_, status::kOpenQuery,
                    [&] { records_->line.Open(kLineQuery, {std::to_string(current_header_)}); });
    case 3:
      sql_text_ =
          Format(kDetailShown, "detail002", static_cast<long>(current_header_), current_line_);
      return DbStep(sql_text_, status::kOpenQuery, [&] {
        records_->detail.Open(kDetailQuery,
                              {std::to_string(current_header_), std::to_string(current_line_)});
      });
    default:
      return status::kOk;
  }
}

Status ExportProcessor::CloseLevel(int level) {
  OdbcRecordset* records = nullptr;
  switch (level) {
    case 1:
      records = &records_->header;
      break;
    case 2:
      records = &records_->line;
      break;
    case 3:
      records = &records_->detail;
      break;
    default:
      return status::kOk;
  }
  return DbStep(sql_text_, status::kCloseRecordset, [&] { records->Close(); });
}

// A row that cannot be reached ends the pass like a query that cannot be
// opened: the rows after it would be missing from the file.
Status ExportProcessor::MoveToNext(OdbcRecordset& records) {
  return DbStep(sql_text_, status::kOpenQuery, [&] { records.MoveNext(); });
}

}  // namespace palvo
