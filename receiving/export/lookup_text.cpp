#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/odbc/db_error.h"
#include "receiving/export/export_processor.h"
#include "receiving/store/failure_report.h"

namespace palvo {
namespace {

// The one-byte marker of a failed lookup step: the low byte of its status.
std::string Marker(Status step) { return std::string(1, static_cast<char>(step & 0xFF)); }

// Numbers per statement of the texts read ahead; a shorter list is filled
// up with its last number, so that every statement is the same prepared one.
constexpr std::size_t kLookupsPerQuery = 100;

std::string InList(std::size_t count) {
  std::string marks;
  for (std::size_t i = 0; i < count; ++i) marks += i == 0 ? "?" : ",?";
  return "(" + marks + ")";
}

}  // namespace

// Inside the pass's read transaction the texts of a block's vendors and
// list elements, and then of its items, are read ahead, a statement for
// many numbers, into the texts looked up. A number that no row or several
// rows answer, and every number of a statement that fails, is left to its
// own lookup, which shows its failure as ever.
void ExportProcessor::LookUpHeaderTexts() {
  LookUpTexts(kLookupVendor, block_vendors_);
  LookUpTexts(kLookupUser, block_list_elements_);
}

void ExportProcessor::LookUpItemTexts() { LookUpTexts(kLookupItem, block_items_); }

void ExportProcessor::LookUpTexts(int kind, std::vector<std::int32_t> ids) {
  if (!reading_one_state_) return;
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  std::erase_if(ids, [&](std::int32_t id) { return looked_up_.count({kind, id}) != 0; });
  // Only the number and its text: every other column would be converted
  // to text and back by the SQLite driver for nothing.
  static const std::string vendor_query =
      "SELECT UniqueID, ID from vendor where UniqueID in " + InList(kLookupsPerQuery);
  static const std::string list_query =
      "SELECT ElementID, ElementText from config where ConfigID = ? and ElementID in " +
      InList(kLookupsPerQuery);
  static const std::string item_query =
      "SELECT UniqueID, ID from item where UniqueID in " + InList(kLookupsPerQuery);
  CodeKeyRows& records = records_->codes;
  for (std::size_t start = 0; start < ids.size(); start += kLookupsPerQuery) {
    const std::size_t count = std::min(kLookupsPerQuery, ids.size() - start);
    std::vector<std::string> params;
    if (kind == kLookupUser) params.push_back("257");
    for (std::size_t i = 0; i < kLookupsPerQuery; ++i) {
      params.push_back(std::to_string(ids[start + std::min(i, count - 1)]));
    }
    const std::string& query = kind == kLookupVendor ? vendor_query
                               : kind == kLookupUser ? list_query
                                                     : item_query;
    // The text of each number; none when several rows answer it.
    std::map<std::int32_t, std::optional<std::string>> found;
    try {
      for (records.Open(query, params); !records.IsEOF(); records.MoveNext()) {
        if (const auto [at, added] = found.emplace(records.UniqueID, records.Code); !added) {
          at->second.reset();
        }
      }
      records.Close();
    } catch (const DbError&) {
      try {
        records.Close();
      } catch (const DbError&) {
      }
      continue;
    }
    for (std::size_t i = start; i < start + count; ++i) {
      const auto at = found.find(ids[i]);
      if (at == found.end()) {
        looked_up_.emplace(LookupKey{kind, ids[i]}, std::string());
      } else if (at->second) {
        looked_up_.emplace(LookupKey{kind, ids[i]}, *at->second);
      }
    }
  }
}

std::string ExportProcessor::LookupText(int kind, std::int32_t id) {
  // The statement's text as a failure shows it, kept as the SQL text as it
  // stands also when the text comes from the texts looked up; it is put
  // together without printf, being set for every lookup field written.
  OdbcRecordset* records = nullptr;
  const std::string* column = nullptr;
  const char* bound_sql = nullptr;
  switch (kind) {
    case kLookupVendor:
      sql_text_ = "SELECT * from vendor where UniqueID = " + std::to_string(id);
      bound_sql = "SELECT * from vendor where UniqueID = ?";
      records = &records_->vendor;
      column = &records_->vendor.ID;
      break;
    case kLookupUser:
    case kLookupLocation:
      sql_text_ = "SELECT * from config where ConfigID = 257 and ElementID = " + std::to_string(id);
      bound_sql = "SELECT * from config where ConfigID = ? and ElementID = ?";
      records = &records_->config;
      column = &records_->config.ElementText;
      break;
    case kLookupItem:
      sql_text_ = "SELECT * from item where UniqueID = " + std::to_string(id);
      bound_sql = "SELECT * from item where UniqueID = ?";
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
  std::vector<std::string> params;
  if (kind == kLookupUser || kind == kLookupLocation) params.push_back("257");
  params.push_back(std::to_string(id));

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
