#include "receiving/export/export_processor.h"

#include <string>

#include "core/odbc/db_error.h"
#include "receiving/export/sql_format.h"
#include "receiving/store/failure_report.h"

namespace palvo {

ExportProcessor::ExportProcessor()
    : lookup_([this](int kind, std::int32_t id) { return LookupText(kind, id); }) {}

ExportProcessor::~ExportProcessor() = default;

Status ExportProcessor::WriteRecord(int level) {
  std::string record;
  switch (level) {
    case 1:
      record = HeaderRecordText(records_->header, lookup_);
      break;
    case 2:
      record = LineRecordText(records_->line, records_->header, lookup_);
      break;
    case 3:
      record = DetailRecordText(records_->detail, records_->header, lookup_);
      break;
    default:
      return status::kOk;
  }
  return file_.Write(record) ? status::kOk : status::kWriteExport;
}

// The SQL text always holds the statement as formatted; the rows are read
// through the same statement with its numbers bound, so that the prepared
// statement is reused from one header or line to the next.
Status ExportProcessor::OpenLevel(int level) {
  try {
    switch (level) {
      case 1:
        sql_text_ = FormatSql("SELECT * from %s where Status = 0", "header002");
        records_->header.Open(sql_text_);
        break;
      case 2:
        sql_text_ = FormatSql("SELECT * from %s where HeaderID = %ld", "line002",
                              static_cast<long>(current_header_));
        records_->line.Open("SELECT * from line002 where HeaderID = ?",
                            {std::to_string(current_header_)});
        break;
      case 3:
        sql_text_ = FormatSql("SELECT * from %s where HeaderID = %ld and Line =%d ", "detail002",
                              static_cast<long>(current_header_), current_line_);
        records_->detail.Open("SELECT * from detail002 where HeaderID = ? and Line = ?",
                              {std::to_string(current_header_), std::to_string(current_line_)});
        break;
      default:
        break;
    }
  } catch (const DbError& error) {
    ReportDbFailure(sql_text_, error);
    return status::kOpenQuery;
  }
  return status::kOk;
}

Status ExportProcessor::CloseLevel(int level) {
  try {
    switch (level) {
      case 1:
        records_->header.Close();
        break;
      case 2:
        records_->line.Close();
        break;
      case 3:
        records_->detail.Close();
        break;
      default:
        break;
    }
  } catch (const DbError& error) {
    ReportDbFailure(sql_text_, error);
    return status::kCloseRecordset;
  }
  return status::kOk;
}

// A row that cannot be reached ends the pass like a query that cannot be
// opened: the rows after it would be missing from the file.
Status ExportProcessor::MoveToNext(OdbcRecordset& records) {
  try {
    records.MoveNext();
  } catch (const DbError& error) {
    ReportDbFailure(sql_text_, error);
    return status::kOpenQuery;
  }
  return status::kOk;
}

}  // namespace palvo
