#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/format.h"
#include "core/odbc/db_error.h"
#include "core/odbc/odbc_transaction.h"
#include "core/platform/file_identity.h"
#include "core/platform/file_stream.h"
#include "core/report.h"
#include "receiving/export/export_processor.h"
#include "receiving/export/pending_export.h"
#include "receiving/store/db_step.h"
#include "receiving/store/failure_report.h"
#include "receiving/store/receiving_session.h"

namespace palvo {
namespace {

// Headers per marking statement: short statements, few round trips.
constexpr std::size_t kMarkBatch = 1000;

constexpr const char* kMarkQuery = "update %s set Status = 1 where UniqueID in (%s)";
constexpr const char* kMarkUnmarkedQuery =
    "update %s set Status = 1 where UniqueID in (%s) and Status = 0";
constexpr const char* kMarkedQuery = "SELECT * from %s where UniqueID in (%s) and Status <> 0";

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

// How many of `ids` read a Status other than 0 on `database`. Throws DbError.
std::size_t CountMarked(OdbcDatabase& database, const std::vector<std::int32_t>& ids) {
  header00201odbc header(database);
  std::size_t marked = 0;
  ForEachBatch(ids, [&](const std::string& list) {
    header.Open(Format(kMarkedQuery, "header002", list.c_str()));
    for (; !header.IsEOF(); header.MoveNext()) ++marked;
    header.Close();
  });
  return marked;
}

// Runs `statements` as one transaction; `shown` holds the one running, for
// the report of a failure. Throws DbError.
void RunInOneTransaction(OdbcDatabase& database, const std::vector<std::string>& statements,
                         std::string& shown) {
  OdbcTransaction transaction(database);
  for (const std::string& statement : statements) {
    shown = statement;
    database.ExecuteSql(shown);
  }
  transaction.Commit();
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
    statements.push_back(Format(kMarkQuery, "header002", list.c_str()));
  });
  sql_text_ = statements.front();
  const Status marked = DbStep(sql_text_, status::kUpdateStatement,
                               [&] { RunInOneTransaction(database_, statements, sql_text_); });
  if (marked == status::kOk) return status::kOk;

  switch (ReadMarking()) {
    case Marking::kAll:
      // The failure came after the commit (restoring autocommit, a lost
      // reply): every record is in the file once and every header marked.
      Note(
          "the marking of the exported headers failed after it was committed: the pass is "
          "complete");
      return status::kOk;
    case Marking::kNone:
      CutBackFile();
      break;
    case Marking::kUnknown:
      // The records are whole in the file: they stay, and the next pass
      // marks their headers instead of writing them again.
      Note("whether the exported headers were marked cannot be read: their records stay in " +
           export_path_ + " and the next pass marks them");
      KeepPendingRecord();
      break;
  }
  return status::kUpdateStatement;
}

// Leaves a record of this pass beside the export file, for the next pass to
// resolve once the store can be read again.
void ExportProcessor::KeepPendingRecord() {
  PendingExport pending;
  pending.offset = file_.OpenedLength();
  pending.length = file_.WrittenLength();
  pending.device = file_.Identity().volume;
  pending.inode = file_.Identity().index;
  pending.headers = written_headers_;
  if (pending.length == 0) return;
  if (!pending.Save(PendingExport::PathFor(export_path_))) {
    Note("the record of this pass cannot be kept beside " + export_path_);
  }
}

// Before anything else, an earlier pass whose marking could not be read.
// Its records were complete and synced in the export file before its
// marking began, so its headers are marked now, wherever the file went
// since (still here, collected, emptied or replaced), and none of them is
// written again. A store that cannot be read or marked keeps the record for
// the next pass; a record that cannot be right is kept aside.
Status ExportProcessor::ResolvePending() {
  const std::string path = PendingExport::PathFor(export_path_);
  if (!IdentityAt(path)) return status::kOk;
  const std::optional<PendingExport> pending = PendingExport::Load(path);
  if (!pending) {
    const std::string aside = PendingExport::AsidePathFor(export_path_);
    if (RenameFile(path, aside)) {
      Note("the record " + path +
           " of an earlier pass cannot be read or cannot be right: it is "
           "kept as " +
           aside + " and the pass goes on without it");
    } else {
      Note("the record " + path +
           " of an earlier pass cannot be read or cannot be right, nor be "
           "kept aside: the pass goes on without it");
    }
    return status::kOk;
  }
  const std::vector<std::int32_t>& headers = pending->headers;
  std::size_t marked = 0;
  sql_text_ =
      Format(kMarkedQuery, "header002",
             IdList(std::span(headers).first(std::min(kMarkBatch, headers.size()))).c_str());
  if (const Status read =
          DbStep(sql_text_, status::kOpenQuery, [&] { marked = CountMarked(database_, headers); });
      read != status::kOk) {
    return read;
  }
  if (marked < headers.size()) {
    std::vector<std::string> statements;
    ForEachBatch(headers, [&](const std::string& list) {
      statements.push_back(Format(kMarkUnmarkedQuery, "header002", list.c_str()));
    });
    sql_text_ = statements.front();
    if (const Status settled =
            DbStep(sql_text_, status::kUpdateStatement,
                   [&] { RunInOneTransaction(database_, statements, sql_text_); });
        settled != status::kOk) {
      Note("the headers of an earlier pass whose records are in " + export_path_ +
           " cannot be marked now: the record " + path + " stays for the next pass");
      return settled;
    }
  }
  Note(
      Format("an earlier pass wrote the records of %zu headers to %s without knowing whether "
             "they were marked: %zu read as marked, %zu were marked now; none is written again",
             headers.size(), export_path_.c_str(), marked, headers.size() - marked));
  RemoveFile(path);
  return status::kOk;
}

// What a failed marking left: read on the pass's session after the rollback.
// When that session is gone (the connection broke, perhaps while the server
// was committing), a fresh one can confirm that all are marked, but not that
// none is: a commit the lost session sent may still land. When neither can
// read, or only some are marked, it cannot be known.
ExportProcessor::Marking ExportProcessor::ReadMarking() {
  try {
    const std::size_t marked = CountMarked(database_, written_headers_);
    if (marked == 0) return Marking::kNone;
    return marked == written_headers_.size() ? Marking::kAll : Marking::kUnknown;
  } catch (const DbError&) {
  }
  try {
    OdbcDatabase fresh;
    if (!fresh.Open(connect_string_)) return Marking::kUnknown;
    fresh.SetQueryTimeout(kQueryTimeoutSeconds);
    return CountMarked(fresh, written_headers_) == written_headers_.size() ? Marking::kAll
                                                                           : Marking::kUnknown;
  } catch (const DbError&) {
    return Marking::kUnknown;
  }
}

}  // namespace palvo
