#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "core/odbc/db_error.h"
#include "receiving/export/export_processor.h"
#include "receiving/export/sql_format.h"
#include "receiving/store/failure_report.h"
#include "receiving/store/receiving_session.h"

namespace palvo {
namespace {

// Headers per marking statement: short statements, few round trips.
constexpr std::size_t kMarkBatch = 1000;

std::string IdList(std::span<const std::int32_t> ids) {
  std::string list;
  for (const std::int32_t id : ids) {
    if (!list.empty()) list += ',';
    list += std::to_string(id);
  }
  return list;
}

template <class Visit>
void ForEachBatch(const std::vector<std::int32_t>& ids, Visit visit) {
  for (std::size_t start = 0; start < ids.size(); start += kMarkBatch) {
    const std::size_t count = std::min(kMarkBatch, ids.size() - start);
    visit(IdList(std::span(ids).subspan(start, count)));
  }
}

// True when none of `ids` reads a Status other than 0 on `database`.
// Throws DbError.
bool NoneMarked(OdbcDatabase& database, const std::vector<std::int32_t>& ids) {
  header00201odbc header(database);
  bool none = true;
  ForEachBatch(ids, [&](const std::string& list) {
    if (!none) return;
    header.Open(FormatSql("SELECT * from %s where UniqueID in (%s) and Status <> 0", "header002",
                          list.c_str()));
    none = header.IsEOF();
    header.Close();
  });
  return none;
}

}  // namespace

// Marks exactly the headers this pass wrote, in one transaction: a header
// that the hand-held synchronisation adds while the pass runs stays at 0
// and is written by the next pass. With nothing written there is nothing
// to mark.
Status ExportProcessor::MarkWrittenHeaders() {
  if (written_headers_.empty()) return status::kOk;
  std::vector<std::string> statements;
  ForEachBatch(written_headers_, [&](const std::string& list) {
    statements.push_back(
        FormatSql("update %s set Status = 1 where UniqueID in (%s)", "header002", list.c_str()));
  });
  sql_text_ = statements.front();
  try {
    database_.BeginTransaction();
    for (const std::string& statement : statements) {
      sql_text_ = statement;
      database_.ExecuteSql(sql_text_);
    }
    database_.Commit();
  } catch (const DbError& error) {
    ReportDbFailure(sql_text_, error);
    database_.Rollback();
    // The records stay unless the headers are certainly unmarked: a receipt
    // written twice is better than a receipt lost.
    if (WrittenHeadersUnmarked()) file_.CutBack();
    return status::kUpdateStatement;
  }
  return status::kOk;
}

// Whether a failed marking certainly left every written header unmarked:
// read on the pass's session after the rollback, or, when that session is
// gone (the connection broke, perhaps after the server had marked them), on
// a fresh one. When neither can read, it cannot be known.
bool ExportProcessor::WrittenHeadersUnmarked() {
  try {
    return NoneMarked(database_, written_headers_);
  } catch (const DbError&) {
  }
  try {
    OdbcDatabase fresh;
    if (!fresh.Open(connect_string_)) return false;
    fresh.SetQueryTimeout(kQueryTimeoutSeconds);
    return NoneMarked(fresh, written_headers_);
  } catch (const DbError&) {
    return false;
  }
}

}  // namespace palvo
