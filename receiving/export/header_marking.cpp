#include <unistd.h>

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/format.h"
#include "core/odbc/db_error.h"
#include "core/odbc/odbc_transaction.h"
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
  const Status marked = DbStep(sql_text_, status::kUpdateStatement, [&] {
    OdbcTransaction transaction(database_);
    for (const std::string& statement : statements) {
      sql_text_ = statement;
      database_.ExecuteSql(sql_text_);
    }
    transaction.Commit();
  });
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
      // A receipt written twice is better than a receipt lost: the records
      // stay.
      Note("whether the exported headers were marked cannot be read: their records stay in " +
           export_path_ + " until the next pass reads it");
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
  pending.device = file_.Device();
  pending.inode = file_.Inode();
  pending.headers = written_headers_;
  if (pending.length == 0) return;
  if (!pending.Save(PendingExport::PathFor(export_path_))) {
    Note("the record of this pass cannot be kept beside " + export_path_);
  }
}

// Before anything else, an earlier pass whose marking could not be read:
// when its headers read as unmarked, its records are cut off the file (this
// pass writes them again, in order), but only while the file still ends with
// them; when they read as marked, its records stay. Either way the record
// goes. A store that cannot be read keeps the record for the next pass.
Status ExportProcessor::ResolvePending() {
  const std::string path = PendingExport::PathFor(export_path_);
  if (access(path.c_str(), F_OK) != 0) return status::kOk;
  const std::optional<PendingExport> pending = PendingExport::Load(path);
  if (!pending || pending->headers.empty()) {
    Note("the record " + path + " of an earlier pass cannot be read: it is removed");
    unlink(path.c_str());
    return status::kOk;
  }
  std::size_t marked = 0;
  sql_text_ = Format(
      kMarkedQuery, "header002",
      IdList(std::span(pending->headers).first(std::min(kMarkBatch, pending->headers.size())))
          .c_str());
  if (const Status read = DbStep(sql_text_, status::kOpenQuery,
                                 [&] { marked = CountMarked(database_, pending->headers); });
      read != status::kOk) {
    return read;
  }
  if (marked != 0) {
    Note("an earlier pass's headers read as marked: its records stay in " + export_path_);
  } else if (file_.CutEarlierRecords(pending->device, pending->inode, pending->offset,
                                     pending->length)) {
    Note("an earlier pass's headers read as unmarked: its records were cut off " + export_path_ +
         " and are written again");
  } else {
    Note("an earlier pass's headers read as unmarked, but " + export_path_ +
         " no longer ends with its records: they stay");
  }
  unlink(path.c_str());
  return status::kOk;
}

// What a failed marking left: read on the pass's session after the rollback,
// or, when that session is gone (the connection broke, perhaps after the
// server had marked them), on a fresh one. When neither can read, or only
// some are marked, it cannot be known.
ExportProcessor::Marking ExportProcessor::ReadMarking() {
  auto outcome = [this](std::size_t marked) {
    if (marked == 0) return Marking::kNone;
    return marked == written_headers_.size() ? Marking::kAll : Marking::kUnknown;
  };
  try {
    return outcome(CountMarked(database_, written_headers_));
  } catch (const DbError&) {
  }
  try {
    OdbcDatabase fresh;
    if (!fresh.Open(connect_string_)) return Marking::kUnknown;
    fresh.SetQueryTimeout(kQueryTimeoutSeconds);
    return outcome(CountMarked(fresh, written_headers_));
  } catch (const DbError&) {
    return Marking::kUnknown;
  }
}

}  // namespace palvo
