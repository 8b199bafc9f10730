#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/format.h"
#include "core/odbc/conflict_retry.h"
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

// The UniqueIDs of `ids` that read a Status other than 0 on `database`.
// Throws DbError.
std::vector<std::int32_t> MarkedHeaders(OdbcDatabase& database,
                                        const std::vector<std::int32_t>& ids) {
  header00201odbc header(database);
  std::vector<std::int32_t> marked;
  ForEachBatch(ids, [&](const std::string& list) {
    header.Open(Format(kMarkedQuery, "header002", list.c_str()));
    for (; !header.IsEOF(); header.MoveNext()) marked.push_back(header.UniqueID);
    header.Close();
  });
  return marked;
}

std::size_t CountMarked(OdbcDatabase& database, const std::vector<std::int32_t>& ids) {
  return MarkedHeaders(database, ids).size();
}

// Runs `attempt` (one transaction, rolled back when it throws) again while
// the engine rolls it back for a conflict with another transaction, each
// time after a short random pause; `conflicted` tells whether the failure
// that stands is such a conflict, so that nothing of it was committed.
// Throws DbError.
template <class Attempt>
void RetryingConflicts(Attempt&& attempt, bool& conflicted) {
  conflicted = false;
  for (int tried = 1;; ++tried) {
    try {
      attempt();
      return;
    } catch (const DbError& error) {
      if (!error.IsConflict() || tried == kConflictAttempts) {
        conflicted = error.IsConflict();
        throw;
      }
    }
    PauseAfterConflict(tried);
  }
}

// Marks the headers the statements name in one transaction, committed only
// when they changed `expected` rows: a header already marked was exported
// by another run. A driver that does not count the rows changed leaves it
// at that. Returns whether it committed; `shown` holds the statement
// running, for the report of a failure. Throws DbError.
bool ClaimInOneTransaction(OdbcDatabase& database, const std::vector<std::string>& statements,
                           std::size_t expected, std::string& shown) {
  OdbcTransaction transaction(database);
  long long changed = 0;
  bool counted = true;
  for (const std::string& statement : statements) {
    shown = statement;
    const long long rows = database.ExecuteSql(shown);
    counted = counted && rows >= 0;
    changed += rows;
  }
  if (counted && changed != static_cast<long long>(expected)) return false;
  transaction.Commit();
  return true;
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

std::string SomeIds(const std::vector<std::int32_t>& ids) {
  constexpr std::size_t kShown = 10;
  std::string text = IdList(std::span(ids).first(std::min(kShown, ids.size())));
  if (ids.size() > kShown) text += Format(" and %zu more", ids.size() - kShown);
  return text;
}

}  // namespace

// Marks exactly the headers this pass wrote, in one transaction, and only
// those still unmarked: a header that the hand-held synchronisation adds
// while the pass runs stays at 0 and is written by the next pass, and one
// that another run exported meanwhile (a run on another node of a cluster,
// one that went on without the run lock) is not claimed twice. Then none is
// marked and the records are taken out of the file again, so every receipt
// stays in the export files once; the next pass writes the rest. With
// nothing written there is nothing to mark.
Status ExportProcessor::MarkWrittenHeaders() {
  if (written_headers_.empty()) return status::kOk;
  std::vector<std::string> statements;
  ForEachBatch(written_headers_, [&](const std::string& list) {
    statements.push_back(Format(kMarkUnmarkedQuery, "header002", list.c_str()));
  });
  sql_text_ = statements.front();
  bool claimed = false;
  bool conflicted = false;
  const Status marked = DbStep(sql_text_, status::kUpdateStatement, [&] {
    RetryingConflicts(
        [&] {
          claimed =
              ClaimInOneTransaction(database_, statements, written_headers_.size(), sql_text_);
        },
        conflicted);
  });
  if (marked == status::kOk && claimed) return status::kOk;
  if (marked == status::kOk) return GiveUpTakenHeaders();
  // A conflict rolled the marking back whole: none of it was committed.
  if (conflicted) {
    CutBackFile();
    return status::kUpdateStatement;
  }

  switch (ReadMarking()) {
    case Marking::kAll:
      // The failure came after the commit (restoring autocommit, a lost
      // reply): every record is in the file once and every header marked.
      // Every one was unmarked when this marking began (it claims only
      // those), and the run lock keeps other runs away.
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

// Another run marked some of this pass's headers: it exported them. This
// pass marked none; its records leave the file again, and the note says
// which headers the other run took.
Status ExportProcessor::GiveUpTakenHeaders() {
  CutBackFile();
  std::vector<std::int32_t> taken;
  try {
    taken = MarkedHeaders(database_, written_headers_);
  } catch (const DbError&) {
    // Only the note's list is lost.
  }
  const std::string which =
      taken.empty()
          ? Format(
                "the marking found fewer of the %zu headers this pass wrote unmarked than it "
                "wrote, and none of them marked (another program removed some meanwhile)",
                written_headers_.size())
          : Format(
                "%zu of the %zu headers this pass wrote were exported by another run "
                "meanwhile, which marked them (UniqueID ",
                taken.size(), written_headers_.size()) +
                SomeIds(taken) + ")";
  Note(which + ": this pass marked none and took its records out of " + export_path_ +
       " again; the next pass writes those still to be exported");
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
    bool conflicted = false;
    if (const Status settled = DbStep(
            sql_text_, status::kUpdateStatement,
            [&] {
              RetryingConflicts([&] { RunInOneTransaction(database_, statements, sql_text_); },
                                conflicted);
            });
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
