// The record updates of the import passes: a location or department in
// config, an asset in master001, and the hand-held flag of a changed row.
// A row's write, its new key and its flag are one transaction, so that a
// failure between them leaves nothing written that the hand-helds would
// never be told about; a flag the database rejects is undone on its own and
// the row is still kept.
#include <cstdarg>
#include <cstdio>

#include "asset/import/asset_import.h"
#include "asset/store/asset_store.h"

namespace palvo::asset {
namespace {

std::string FormatSql(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string FormatSql(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// Leaves the record object closed however the operation ends.
class ClosedAtEnd {
 public:
  explicit ClosedAtEnd(DaoRecordset& record) : record_(record) {}
  ~ClosedAtEnd() {
    try {
      if (record_.IsOpen()) record_.Close();
    } catch (...) {
    }
  }
  ClosedAtEnd(const ClosedAtEnd&) = delete;
  ClosedAtEnd& operator=(const ClosedAtEnd&) = delete;

 private:
  DaoRecordset& record_;
};

}  // namespace

Status AssetImportProcessor::Fail(const SqliteError& error, Status status) {
  ReportDaoFailure(sql_, error);
  return status;
}

Status AssetImportProcessor::UpdateConfigElement(std::int32_t config_id, std::int32_t element_id,
                                                 const std::string& text) {
  sql_ = FormatSql("SELECT * from %s where ConfigID = %ld and ElementID = %ld", "config",
                   static_cast<long>(config_id), static_cast<long>(element_id));
  ClosedAtEnd closed(*config_);
  try {
    config_->Open(sql_);
  } catch (const SqliteError& error) {
    return Fail(error, status::kOpenQuery);
  }
  Status status = status::kOk;
  if (config_->IsEOF()) {
    status = AddConfigElement(config_id, element_id, text);
  } else if (config_->ElementText != text) {
    status = RenameConfigElement(text);
  }
  if (status != status::kOk) return status;
  try {
    config_->Close();
  } catch (const SqliteError& error) {
    return Fail(error, status::kCloseRecordset);
  }
  return status::kOk;
}

Status AssetImportProcessor::AddConfigElement(std::int32_t config_id, std::int32_t element_id,
                                              const std::string& text) {
  try {
    config_->AddNew();
  } catch (const SqliteError& error) {
    return Fail(error, status::kAddNew);
  }
  config_->ConfigID = config_id;
  config_->ElementID = element_id;
  config_->ElementText = text;
  config_->ElementType = 1;
  config_->ElementLong = 0;
  config_->DeletedRecord = 0;
  config_->Descr.clear();
  config_->SetFieldNull("[UniqueID]");
  SqliteTransaction transaction(database_);
  if (Status status = SaveRow(*config_, transaction); status != status::kOk) return status;
  std::int32_t key = 0;
  if (Status status = ReadNewKey(key); status != status::kOk) return status;
  FlagForHandhelds(key);  // a failed flag is reported; the row still counts as done
  return CommitRow(transaction);
}

Status AssetImportProcessor::RenameConfigElement(const std::string& text) {
  try {
    config_->Edit();
  } catch (const SqliteError& error) {
    return Fail(error, status::kEditRow);
  }
  config_->ElementText = text;
  SqliteTransaction transaction(database_);
  if (Status status = SaveRow(*config_, transaction); status != status::kOk) return status;
  FlagForHandhelds(config_->UniqueID);
  return CommitRow(transaction);
}

Status AssetImportProcessor::UpdateAsset() {
  sql_ = FormatSql("SELECT * from %s where ID = ? and ModuleCode = %d and Version = %d",
                   "master001", 1, 0);
  ClosedAtEnd closed(*master_);
  try {
    master_->Open(sql_, {line_.asset_number});
  } catch (const SqliteError& error) {
    return Fail(error, status::kOpenQuery);
  }
  Status status = status::kOk;
  if (master_->IsEOF()) {
    status = AddAsset();
  } else if (master_->Descr != line_.descr || master_->DeptID != line_.dept_number ||
             master_->LocationID != line_.location_number || master_->ModelNo != line_.model_no ||
             master_->SerialNo != line_.serial_no) {
    status = ChangeAsset();
  }
  if (status != status::kOk) return status;
  try {
    master_->Close();
  } catch (const SqliteError& error) {
    return Fail(error, status::kCloseRecordset);
  }
  return status::kOk;
}

// A new asset is not flagged for the hand-helds.
Status AssetImportProcessor::AddAsset() {
  try {
    master_->AddNew();
  } catch (const SqliteError& error) {
    return Fail(error, status::kAddNew);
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
  SqliteTransaction transaction(database_);
  if (Status status = SaveRow(*master_, transaction); status != status::kOk) return status;
  return CommitRow(transaction);
}

Status AssetImportProcessor::ChangeAsset() {
  try {
    master_->Edit();
  } catch (const SqliteError& error) {
    return Fail(error, status::kEditRow);
  }
  master_->Descr = line_.descr;
  master_->DeptID = line_.dept_number;
  master_->LocationID = line_.location_number;
  master_->ModelNo = line_.model_no;
  master_->SerialNo = line_.serial_no;
  SqliteTransaction transaction(database_);
  if (Status status = SaveRow(*master_, transaction); status != status::kOk) return status;
  FlagForHandhelds(master_->UniqueID);
  return CommitRow(transaction);
}

// Starts the row's transaction and writes the row; a failed write is undone
// before it is reported.
Status AssetImportProcessor::SaveRow(DaoRecordset& record, SqliteTransaction& transaction) {
  try {
    transaction.Begin();
    record.Update();
  } catch (const SqliteError& error) {
    transaction.Rollback();
    return Fail(error, status::kSaveRow);
  }
  return status::kOk;
}

Status AssetImportProcessor::ReadNewKey(std::int32_t& key) {
  sql_ = "select @@identity as ID";
  ClosedAtEnd closed(*identity_);
  try {
    identity_->Open(sql_);
  } catch (const SqliteError& error) {
    return Fail(error, status::kOpenQuery);
  }
  key = identity_->ID;
  try {
    identity_->Close();
  } catch (const SqliteError& error) {
    return Fail(error, status::kCloseRecordset);
  }
  return status::kOk;
}

Status AssetImportProcessor::CommitRow(SqliteTransaction& transaction) {
  try {
    transaction.Commit();
  } catch (const SqliteError& error) {
    transaction.Rollback();
    return Fail(error, status::kSaveRow);
  }
  return status::kOk;
}

Status AssetImportProcessor::FlagForHandhelds(std::int32_t pcuid) {
  const char* table = table_ == eTabMaster ? "hhmodmaster001" : "hhmodconfig";
  sql_ =
      FormatSql("update %s set ModiAttrib = 1 where PCUID = %ld", table, static_cast<long>(pcuid));
  try {
    database_.Savepoint("flag");
    database_.Execute(sql_);
    database_.Release("flag");
  } catch (const SqliteError& error) {
    database_.RollbackTo("flag");  // undoes what the statement did, keeps the row
    return Fail(error, status::kUpdateStatement);
  }
  return status::kOk;
}

}  // namespace palvo::asset
