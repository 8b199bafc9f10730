#include "receiving/export/export_processor.h"

#include <algorithm>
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
// The rows being written were read ahead: their unread dates are kept with
// them.
void ExportProcessor::NoteUnreadDates(int level) const {
  const OdbcRecordset& row = level == 1   ? static_cast<const OdbcRecordset&>(records_->header)
                             : level == 2 ? static_cast<const OdbcRecordset&>(records_->line)
                                          : static_cast<const OdbcRecordset&>(records_->detail);
  const std::vector<std::string>* kept = unread_dates_[level - 1];
  for (const std::string& column : kept != nullptr ? *kept : row.UnreadDates()) {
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

// Headers per block: their lines and their details are read in one
// statement each, with one parameter per header, well within every
// engine's limit of parameters (SQLite 999, SQL Server 2100); a short
// block is filled up with its last header, so that every block runs the
// same prepared statements.
constexpr std::size_t kHeadersPerBlock = 100;

// The statements of the three levels as shown when they fail: for the
// header, or the line, whose rows were to be read first.
constexpr const char* kHeaderQuery = "SELECT * from %s where Status = 0";
// (their texts: "SELECT * from line002 where HeaderID = %ld" and
// "SELECT * from detail002 where HeaderID = %ld and Line =%d ")
constexpr const char* kLineShown = "SELECT * from line002 where HeaderID = ";
constexpr const char* kDetailShown = "SELECT * from detail002 where HeaderID = ";

// The statements run for a block. Rows come in no order of their own: the
// block's rows are put in order of header and line in memory, keeping the
// order read among rows of the same line (as a query by header, or by
// header and line, returns them). A detail without line number belongs to
// no line.
std::string BlockQuery(const char* table, const char* condition) {
  std::string marks;
  for (std::size_t i = 0; i < kHeadersPerBlock; ++i) marks += i == 0 ? "?" : ",?";
  return Format("SELECT * from %s where HeaderID in (%s)%s", table, marks.c_str(), condition);
}

bool ByHeaderAndLine(const ReadAheadRow& a, const ReadAheadRow& b) {
  return a.header_id != b.header_id ? a.header_id < b.header_id : a.line < b.line;
}

}  // namespace

std::vector<std::string> ExportProcessor::BlockHeaderParams() const {
  std::vector<std::string> params;
  params.reserve(kHeadersPerBlock);
  for (const ReadAheadRow& header : block_headers_)
    params.push_back(std::to_string(header.header_id));
  params.resize(kHeadersPerBlock, params.back());
  return params;
}

std::size_t ExportProcessor::HeadersPerBlock() { return kHeadersPerBlock; }

std::string ExportProcessor::HeaderQuery() { return Format(kHeaderQuery, "header002"); }

// The SQL text of a level's rows: those of the current header (2) or of the
// current line (3).
// Set for every header and line written: put together without printf.
void ExportProcessor::ShowLevelQuery(int level) {
  if (level == 2) {
    sql_text_ = kLineShown + std::to_string(current_header_);
  } else if (level == 3) {
    sql_text_ = kDetailShown + std::to_string(current_header_) +
                " and Line =" + std::to_string(current_line_) + " ";
  }
}

// Reads all lines (level 2) or all details (level 3) of the block's headers
// and puts them in order. A failure is shown with the SQL text as it
// stands: the statement of the header or line whose rows are needed first.
Status ExportProcessor::ReadBlockRows(int level) {
  static const std::string line_query = BlockQuery("line002", "");
  static const std::string detail_query = BlockQuery("detail002", " and Line is not null");
  std::vector<ReadAheadRow>& rows = level == 2 ? block_lines_ : block_details_;
  rows.clear();
  OdbcRecordset& records = level == 2 ? static_cast<OdbcRecordset&>(records_->line)
                                      : static_cast<OdbcRecordset&>(records_->detail);
  const Status read = DbStep(sql_text_, status::kOpenQuery, [&] {
    records.Open(level == 2 ? line_query : detail_query, BlockHeaderParams());
    for (; !records.IsEOF(); records.MoveNext()) {
      ReadAheadRow row{CaptureValues(records), records.UnreadDates()};
      if (level == 2) {
        row.header_id = records_->line.HeaderID;
        row.line = records_->line.Line;
        block_items_.push_back(records_->line.ItemID);
      } else {
        row.header_id = records_->detail.HeaderID;
        row.line = records_->detail.Line;
      }
      rows.push_back(std::move(row));
    }
  });
  if (read != status::kOk) return read;
  std::stable_sort(rows.begin(), rows.end(), ByHeaderAndLine);
  return CloseLevel(level);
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

}  // namespace palvo
