#include <string>
#include <vector>

#include "core/format.h"
#include "core/odbc/db_error.h"
#include "receiving/export/export_processor.h"
#include "receiving/store/failure_report.h"

namespace palvo {
namespace {

// The one-byte marker of a failed lookup step: the low byte of its status.
std::string Marker(Status step) { return std::string(1, static_cast<char>(step & 0xFF)); }

}  // namespace

std::string ExportProcessor::LookupText(int kind, std::int32_t id) {
  OdbcRecordset* records = nullptr;
  const std::string* column = nullptr;
  std::string bound_sql;
  std::vector<std::string> params;
  switch (kind) {
    case kLookupVendor:
      sql_text_ = Format("SELECT * from %s where UniqueID = %ld", "vendor", static_cast<long>(id));
      bound_sql = "SELECT * from vendor where UniqueID = ?";
      params = {std::to_string(id)};
      records = &records_->vendor;
      column = &records_->vendor.ID;
      break;
    case kLookupUser:
    case kLookupLocation:
      sql_text_ = Format("SELECT * from %s where ConfigID = %ld and ElementID = %ld", "config",
                         257L, static_cast<long>(id));
      bound_sql = "SELECT * from config where ConfigID = ? and ElementID = ?";
      params = {"257", std::to_string(id)};
      records = &records_->config;
      column = &records_->config.ElementText;
      break;
    case kLookupItem:
      sql_text_ = Format("SELECT * from %s where UniqueID = %ld", "item", static_cast<long>(id));
      bound_sql = "SELECT * from item where UniqueID = ?";
      params = {std::to_string(id)};
      records = &records_->item;
      column = &records_->item.ID;
      break;
    default:
      return std::string();
  }
  // Inside the pass's read transaction a row reads the same every time.
  const LookupKey key{kind == kLookupLocation ? kLookupUser : kind, id};
  if (reading_one_state_) {
    if (const auto found = looked_up_.find(key); found != looked_up_.end()) return found->second;
  }

  Status step = status::kOpenQuery;
  try {
    records->Open(bound_sql, params);
    std::string text;
    if (!records->IsEOF()) {
      step = status::kEditRow;
      records->Edit();
      text = *column;
      records->CancelUpdate();
    }
    step = status::kCloseRecordset;
    records->Close();
    if (reading_one_state_) looked_up_.emplace(key, text);
    return text;
  } catch (const DbError& error) {
    ReportDbFailure(sql_text_, error);
    if (step == status::kEditRow) {
      // Leave the object closed for the next lookup of its kind.
      try {
        records->Close();
      } catch (const DbError&) {
      }
    }
    return Marker(step);
  }
}

}  // namespace palvo
