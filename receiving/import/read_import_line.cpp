#include <cerrno>
#include <string>

#include "core/odbc/db_error.h"
#include "core/report.h"
#include "receiving/import/import_fields.h"
#include "receiving/import/import_processor.h"
#include "receiving/store/failure_report.h"

namespace palvo {
namespace {

const std::string kVendorLookup = "SELECT * from vendor where ID = ?";
const std::string kItemLookup = "SELECT * from item where ID = ?";
const std::string kCustomerLookup = "SELECT * from customer where ID = ?";
const std::string kClassLookup = "SELECT * from config where ConfigID = 259 and ElementText = ?";
// Another item already holding the vendor-item code for this vendor.
const std::string kVendorItemTaken =
    "SELECT * from vendoritem where VendorID = ? and ID = ? and ItemID <> ?";

}  // namespace

Status ImportProcessor::ReadImportLine() {
  std::string_view line;
  switch (import_file_.ReadLine(line)) {
    case LineRead::kEnd:
      return status::kEndOfImportFile;
    case LineRead::kFailed: {
      // Not the end of the file: the records after this point were never
      // read, so the pass fails and the file stays for the next import.
      const int error_number = errno != 0 ? errno : EIO;
      Report(ImportFileFailureText(import_file_path_, error_number));
      return status::kOpenImportFile;
    }
    case LineRead::kLine:
      break;
  }
  record_ready_ = false;
  if (!MatchesPassTag(selector_, line)) return status::kOk;
  ReadRecordFields(selector_, layout_, line, current_);
  return FinishRecord();
}

// Turns the record's codes into keys and decides whether it is applied.
// Nothing is cached: every record sees the tables as they are now.
Status ImportProcessor::FinishRecord() {
  ImportRecord& r = current_;
  Status result = status::kOk;
  switch (selector_) {
    case eTabVendor:
    case eTabCustomer:
      record_ready_ = true;
      break;
    case eTabItem:
      // An unknown class leaves ClassID 0 and does not stop the item.
      result = FindKey(records_->config, records_->config.UniqueID, kClassLookup, {r.ClassText},
                       r.ClassID);
      if (result == status::kOk) record_ready_ = true;
      break;
    case eTabVendorItem: {
      result = FindKey(records_->vendor, records_->vendor.UniqueID, kVendorLookup, {r.VendorCode},
                       r.VendorID);
      if (result != status::kOk) break;
      result =
          FindKey(records_->item, records_->item.UniqueID, kItemLookup, {r.ItemCode}, r.ItemID);
      if (result != status::kOk) break;
      if (r.ItemID != 0) record_ready_ = true;
      // A code that another item holds for the same vendor is refused,
      // silently.
      bool taken = false;
      result = RowExists(records_->vendoritem, kVendorItemTaken,
                         {std::to_string(r.VendorID), r.ID, std::to_string(r.ItemID)}, taken);
      if (taken) record_ready_ = false;
      break;
    }
    case eTabCustomerItem:
      result = FindKey(records_->customer, records_->customer.UniqueID, kCustomerLookup,
                       {r.CustomerCode}, r.CustomerID);
      if (result != status::kOk) break;
      result =
          FindKey(records_->item, records_->item.UniqueID, kItemLookup, {r.ItemCode}, r.ItemID);
      if (result == status::kOk && r.CustomerID != 0 && r.ItemID != 0) record_ready_ = true;
      break;
  }
  return result;
}

// The UniqueID of the first row the statement finds into `key`; 0 when it
// finds none. `unique_id` is the records' member that the row fills.
Status ImportProcessor::FindKey(OdbcRecordset& records, const std::int32_t& unique_id,
                                const std::string& sql, const std::vector<std::string>& params,
                                std::int32_t& key) {
  sql_text_ = sql;
  try {
    records.Open(sql, params);
  } catch (const DbError& error) {
    ReportDbFailure(sql_text_, error);
    return status::kOpenQuery;
  }
  key = 0;
  if (!records.IsEOF()) {
    try {
      records.Edit();
      key = unique_id;
      records.CancelUpdate();
    } catch (const DbError& error) {
      ReportDbFailure(sql_text_, error);
      return status::kEditRow;
    }
  }
  try {
    records.Close();
  } catch (const DbError& error) {
    ReportDbFailure(sql_text_, error);
    return status::kCloseRecordset;
  }
  return status::kOk;
}

Status ImportProcessor::RowExists(OdbcRecordset& records, const std::string& sql,
                                  const std::vector<std::string>& params, bool& exists) {
  sql_text_ = sql;
  try {
    records.Open(sql, params);
  } catch (const DbError& error) {
    ReportDbFailure(sql_text_, error);
    return status::kOpenQuery;
  }
  exists = !records.IsEOF();
  try {
    records.Close();
  } catch (const DbError& error) {
    ReportDbFailure(sql_text_, error);
    return status::kCloseRecordset;
  }
  return status::kOk;
}

}  // namespace palvo
