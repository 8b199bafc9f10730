#include <string>

#include "core/odbc/db_error.h"
#include "receiving/import/import_processor.h"
#include "receiving/import/row_values.h"
#include "receiving/store/failure_report.h"

namespace palvo {
namespace {

const std::string kFindVendor = "SELECT * from vendor where ID = ?";
const std::string kFindItem = "SELECT * from item where ID = ?";
const std::string kFindCustomer = "SELECT * from customer where ID = ?";
const std::string kFindVendorItem =
    "SELECT * from vendoritem where VendorID = ? and ID = ? and ItemID = ?";
const std::string kFindCustomerItem =
    "SELECT * from customeritem where CustomerID = ? and ItemID = ?";
const std::string kIdentityQuery = "select @@identity as ID";
const std::string kCommit = "COMMIT";

}  // namespace

Status ImportProcessor::ApplyLine() {
  const ImportRecord& r = current_;
  switch (selector_) {
    case eTabVendor:
      return WriteRow(records_->vendor, kFindVendor, {r.ID});
    case eTabItem:
      return WriteRow(records_->item, kFindItem, {r.ID});
    case eTabVendorItem:
      return WriteRow(records_->vendoritem, kFindVendorItem,
                      {std::to_string(r.VendorID), r.ID, std::to_string(r.ItemID)});
    case eTabCustomer:
      return WriteRow(records_->customer, kFindCustomer, {r.ID});
    case eTabCustomerItem:
      return WriteRow(records_->customeritem, kFindCustomerItem,
                      {std::to_string(r.CustomerID), std::to_string(r.ItemID)});
  }
  return status::kOk;
}

// Finds the record's row; adds it when there is none, rewrites it when it
// differs. A row written is flagged for the hand-helds in the same
// transaction; a row up to date is neither written nor flagged.
template <class Row>
Status ImportProcessor::WriteRow(Row& rows, const std::string& sql,
                                 const std::vector<std::string>& params) {
  sql_text_ = sql;
  try {
    rows.Open(sql, params);
  } catch (const DbError& error) {
    ReportDbFailure(sql_text_, error);
    return status::kOpenQuery;
  }
  Status result = status::kOk;
  if (rows.IsEOF()) {
    result = AddRow(rows, [&] {
      SpaceIfEmpty(current_, rows);
      FillNewRow(current_, rows);
    });
  } else {
    // Stored empty texts read as blanks from here on, so that they count as
    // equal and are not rewritten when another column changes.
    SpaceIfEmpty(current_, rows);
    if (!IsUpToDate(current_, rows)) {
      result = UpdateRow(rows, rows.UniqueID, [&] { AssignCompared(current_, rows); });
    }
  }
  if (result != status::kOk) return result;
  return CloseRows(rows);
}

Status ImportProcessor::AddRow(OdbcRecordset& rows, const std::function<void()>& fill) {
  try {
    database_.BeginTransaction();
    rows.AddNew();
  } catch (const DbError& error) {
    database_.Rollback();
    ReportDbFailure(sql_text_, error);
    return status::kAddNew;
  }
  rows.SetFieldNull("UniqueID");  // the database assigns the key
  fill();
  try {
    rows.Update();
  } catch (const DbError& error) {
    database_.Rollback();
    ReportDbFailure(sql_text_, error);
    return status::kSaveRow;
  }
  std::int32_t unique_id = 0;
  Status result = NewRowKey(unique_id);
  if (result != status::kOk) {
    database_.Rollback();
    return result;
  }
  return FlagAndCommit(unique_id);
}

Status ImportProcessor::UpdateRow(OdbcRecordset& rows, std::int32_t unique_id,
                                  const std::function<void()>& assign) {
  try {
    database_.BeginTransaction();
    rows.Edit();
  } catch (const DbError& error) {
    database_.Rollback();
    ReportDbFailure(sql_text_, error);
    return status::kEditRow;
  }
  assign();
  try {
    rows.Update();  // writes only the columns that now differ
  } catch (const DbError& error) {
    database_.Rollback();
    ReportDbFailure(sql_text_, error);
    return status::kSaveRow;
  }
  return FlagAndCommit(unique_id);
}

// The key the database gave the row just added, on the same session.
Status ImportProcessor::NewRowKey(std::int32_t& unique_id) {
  identity01odbcRS& identity = records_->identity;
  sql_text_ = kIdentityQuery;
  try {
    identity.Open(sql_text_);
  } catch (const DbError& error) {
    ReportDbFailure(sql_text_, error);
    return status::kOpenQuery;
  }
  unique_id = identity.IsEOF() ? 0 : identity.ID;
  try {
    identity.Close();
  } catch (const DbError& error) {
    ReportDbFailure(sql_text_, error);
    return status::kCloseRecordset;
  }
  return status::kOk;
}

// The write and its flag reach the store together or not at all; a flag the
// database rejects has been reported and does not undo the write.
Status ImportProcessor::FlagAndCommit(std::int32_t unique_id) {
  if (before_flag_) before_flag_(database_);
  FlagForHandhelds(unique_id);
  sql_text_ = kCommit;
  try {
    database_.Commit();
  } catch (const DbError& error) {
    database_.Rollback();
    ReportDbFailure(sql_text_, error);
    return status::kSaveRow;
  }
  return status::kOk;
}

Status ImportProcessor::CloseRows(OdbcRecordset& rows) {
  try {
    rows.Close();
  } catch (const DbError& error) {
    ReportDbFailure(sql_text_, error);
    return status::kCloseRecordset;
  }
  return status::kOk;
}

}  // namespace palvo
