#include "receiving/import/key_lookup.h"

#include "receiving/store/db_step.h"

namespace palvo {

// The UniqueID of the first row the statement finds into `key`; 0 when it
// finds none. `unique_id` is the records' member that the row fills.
Status FindKey(OdbcRecordset& records, const std::int32_t& unique_id, const std::string& sql,
               const std::vector<std::string>& params, std::int32_t& key, std::string& sql_text) {
  sql_text = sql;
  Status result = DbStep(sql_text, status::kOpenQuery, [&] { records.Open(sql, params); });
  if (result != status::kOk) return result;
  key = 0;
  if (!records.IsEOF()) {
    result = DbStep(sql_text, status::kEditRow, [&] {
      records.Edit();
      key = unique_id;
      records.CancelUpdate();
    });
    if (result != status::kOk) return result;
  }
  return DbStep(sql_text, status::kCloseRecordset, [&] { records.Close(); });
}

Status RowExists(OdbcRecordset& records, const std::string& sql,
                 const std::vector<std::string>& params, bool& exists, std::string& sql_text) {
  sql_text = sql;
  Status result = DbStep(sql_text, status::kOpenQuery, [&] { records.Open(sql, params); });
  if (result != status::kOk) return result;
  exists = !records.IsEOF();
  return DbStep(sql_text, status::kCloseRecordset, [&] { records.Close(); });
}

}  // namespace palvo
