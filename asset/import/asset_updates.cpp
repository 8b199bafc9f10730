// The record updates of the import passes: a location or department in
// config, an asset in master001, and the hand-held flag of a changed row.
// A row's write, its new key and its flag stand or fall together (a
// savepoint inside the pass's commit group), so that a failure between them
// leaves nothing written that the hand-helds would never be told about; a
// flag the database rejects is undone on its own and the row is still kept,
// but a flag the store cannot write (its disk, its lock) fails the row like
// its write. The rows commit in groups (core/commit_group.h).
#include <optional>

#include "asset/import/asset_import.h"
#include "asset/store/asset_step.h"
#include "asset/store/closed_at_end.h"
#include "asset/store/sqlite_savepoint.h"
#include "core/commit_group.h"
#include "core/format.h"
#include "core/row_statement.h"

namespace palvo::asset {
namespace {

// The texts the boxes of a failed step show, with the numbers in them; the
// statements run are the same with the numbers bound, prepared once a pass.
constexpr char kConfigQuery[] = "SELECT * from %s where ConfigID = %ld and ElementID = %ld";
constexpr char kConfigQueryBound[] = "SELECT * from config where ConfigID = ? and ElementID = ?";
constexpr char kAssetQuery[] = "SELECT * from %s where ID = ? and ModuleCode = %d and Version = %d";
constexpr char kFlagStatement[] = "update %s set ModiAttrib = 1 where PCUID = %ld";
constexpr char kFlagStatementBound[] = "update %s set ModiAttrib = 1 where PCUID = ?";

}  // namespace

Status AssetImportProcessor::UpdateConfigElement(std::int32_t config_id, std::int32_t element_id,
                                                 const std::string& text) {
  sql_ =
      Format(kConfigQuery, "config", static_cast<long>(config_id), static_cast<long>(element_id));
  ClosedAtEnd closed(*config_);
  if (Status status = AssetStep(sql_, status::kOpenQuery,
                                [&] {
                                  config_->Open(kConfigQueryBound, {std::to_string(config_id),
                                                                    std::to_string(element_id)});
                                });
      status != status::kOk) {
    return status;
  }
  Status status = status::kOk;
  if (config_->IsEOF()) {
    status = AddConfigElement(config_id, element_id, text);
  } else if (config_->ElementText != text) {
    status = RenameConfigElement(text);
  } else {
    ++counts_.up_to_date;
  }
  if (status != status::kOk) return status;
  return AssetStep(sql_, status::kCloseRecordset, [&] { config_->Close(); });
}

Status AssetImportProcessor::AddConfigElement(std::int32_t config_id, std::int32_t element_id,
                                              const std::string& text) {
  if (Status status = AssetStep(sql_, status::kAddNew, [&] { config_->AddNew(); });
      status != status::kOk) {
    return status;
  }
  config_->ConfigID = config_id;
  config_->ElementID = element_id;
  config_->ElementText = text;
  config_->ElementType = 1;
  config_->ElementLong = 0;
  config_->DeletedRecord = 0;
  config_->Descr.clear();
  config_->SetFieldNull("[UniqueID]");
  std::optional<SqliteSavepoint> row;
  if (Status status = SaveRow(*config_, row); status != status::kOk) return status;
  std::int32_t key = 0;
  if (Status status = ReadNewKey(key); status != status::kOk) return status;
  // A rejected flag is reported; the row still counts as done.
  if (FlagForHandhelds(key) == status::kSaveRow) return status::kSaveRow;
  return CommitRow(row, counts_.added);
}

Status AssetImportProcessor::RenameConfigElement(const std::string& text) {
  if (Status status = AssetStep(sql_, status::kEditRow, [&] { config_->Edit(); });
      status != status::kOk) {
    return status;
  }
  config_->ElementText = text;
  std::optional<SqliteSavepoint> row;
  if (Status status = SaveRow(*config_, row); status != status::kOk) return status;
  if (FlagForHandhelds(config_->UniqueID) == status::kSaveRow) return status::kSaveRow;
  return CommitRow(row, counts_.changed);
}

Status AssetImportProcessor::UpdateAsset() {
  sql_ = Format(kAssetQuery, "master001", 1, 0);
  ClosedAtEnd closed(*master_);
  if (Status status =
          AssetStep(sql_, status::kOpenQuery, [&] { master_->Open(sql_, {line_.asset_number}); });
      status != status::kOk) {
    return status;
  }
  Status status = status::kOk;
  if (master_->IsEOF()) {
    status = AddAsset();
  } else if (master_->Descr != line_.descr || master_->DeptID != line_.dept_number ||
             master_->LocationID != line_.location_number || master_->ModelNo != line_.model_no ||
             master_->SerialNo != line_.serial_no) {
    status = ChangeAsset();
  } else {
    ++counts_.up_to_date;
  }
  if (status != status::kOk) return status;
  return AssetStep(sql_, status::kCloseRecordset, [&] { master_->Close(); });
}

// A new asset is not flagged for the hand-helds.
Status AssetImportProcessor::AddAsset() {
  if (Status status = AssetStep(sql_, status::kAddNew, [&] { master_->AddNew(); });
      status != status::kOk) {
    return status;
  }
  master_->ModuleCode = 1;
  master_->Version = 0;
  master_->DeptID = line_.dept_number;
  master_->LocationID = line_.location_number;
  master_->ConditionID = 0;
  master_->CustodianID = 0;
  master_->LastOperatorID = 0;
  master_->ID = line_.asset_number;
  master_->Descr = line_.descr;
  master_->ModelNo = line_.model_no;
  master_->SerialNo = line_.serial_no;
  master_->Notes.clear();
  master_->DeletedRecord = 0;
  master_->SetFieldNull("[UniqueID]");
  std::optional<SqliteSavepoint> row;
  if (Status status = SaveRow(*master_, row); status != status::kOk) return status;
  return CommitRow(row, counts_.added);
}

Status AssetImportProcessor::ChangeAsset() {
  if (Status status = AssetStep(sql_, status::kEditRow, [&] { master_->Edit(); });
      status != status::kOk) {
    return status;
  }
  master_->Descr = line_.descr;
  master_->DeptID = line_.dept_number;
  master_->LocationID = line_.location_number;
  master_->ModelNo = line_.model_no;
  master_->SerialNo = line_.serial_no;
  std::optional<SqliteSavepoint> row;
  if (Status status = SaveRow(*master_, row); status != status::kOk) return status;
  if (FlagForHandhelds(master_->UniqueID) == status::kSaveRow) return status::kSaveRow;
  return CommitRow(row, counts_.changed);
}

// Begins the row's savepoint (and the group's transaction with the group's
// first row) and writes the row; a failed write is undone (the savepoint's
// destructor) before it is reported.
Status AssetImportProcessor::SaveRow(DaoRecordset& record, std::optional<SqliteSavepoint>& row) {
  return AssetStep(sql_, status::kSaveRow, [&] {
    try {
      if (!group_) {
        group_.emplace(database_);
        group_clock_.Begin();
      } else if (!database_.InTransaction()) {
        // The engine gave the group up after a failure of the store.
        throw LayerError(SQLITE_ABORT, "the transaction was rolled back by the store");
      }
      row.emplace(database_, "row");
      record.Update();
    } catch (...) {
      row.reset();
      throw;
    }
  });
}

Status AssetImportProcessor::ReadNewKey(std::int32_t& key) {
  sql_ = kIdentityQuery;
  ClosedAtEnd closed(*identity_);
  if (Status status = AssetStep(sql_, status::kOpenQuery, [&] { identity_->Open(sql_); });
      status != status::kOk) {
    return status;
  }
  key = identity_->ID;
  return AssetStep(sql_, status::kCloseRecordset, [&] { identity_->Close(); });
}

// Ends the row's savepoint, keeping the row in its group, and commits the
// group when it is due; a commit the store refuses leaves nothing of the
// group and fails like a write.
Status AssetImportProcessor::CommitRow(std::optional<SqliteSavepoint>& row, std::size_t& count) {
  Status status = AssetStep(sql_, status::kSaveRow, [&] { row->Release(); });
  if (status != status::kOk) return status;
  ++count;
  return group_clock_.RowDone() ? CommitGroupNow() : status::kOk;
}

Status AssetImportProcessor::CommitGroupNow() {
  if (!group_) return status::kOk;
  Status status = AssetStep(sql_, status::kSaveRow, [&] { group_->Commit(); });
  group_.reset();
  return status;
}

// A pass that stops at a failed line keeps the rows written before it, as
// it would had each committed on its own; the failure is reported already,
// so a commit that fails now adds nothing to it.
void AssetImportProcessor::KeepGroupWritten() noexcept {
  if (!group_) return;
  try {
    group_->Commit();
  } catch (...) {
  }
  group_.reset();
}

Status AssetImportProcessor::FlagForHandhelds(std::int32_t pcuid) {
  const char* table = table_ == eTabMaster ? "hhmodmaster001" : "hhmodconfig";
  sql_ = Format(kFlagStatement, table, static_cast<long>(pcuid));
  const std::string bound = Format(kFlagStatementBound, table);
  // A failed statement is undone by the savepoint's destructor; the row stays
  // unless the store itself failed.
  Status status = status::kOk;
  RunStep<SqliteError>(
      status::kUpdateStatement,
      [&](const SqliteError& error) {
        ReportDaoFailure(sql_, error);
        status = error.IsStorageFault() ? status::kSaveRow : status::kUpdateStatement;
      },
      [&] {
        SqliteSavepoint flag(database_, "flag");
        database_.Execute(bound, pcuid);
        flag.Release();
      });
  return status;
}

}  // namespace palvo::asset
