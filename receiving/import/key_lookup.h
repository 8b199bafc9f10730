#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/odbc/odbc_recordset.h"
#include "core/status.h"

// The lookups that turn the codes of an import record into keys. Each sets
// `sql_text` to its statement, the text its boxes show.
namespace palvo {

// The UniqueID of the first row the statement finds into `key`; 0 when it
// finds none. `unique_id` is the records' member that the row fills.
Status FindKey(OdbcRecordset& records, const std::int32_t& unique_id, const std::string& sql,
               const std::vector<std::string>& params, std::int32_t& key, std::string& sql_text);
// Whether the statement finds a row.
Status RowExists(OdbcRecordset& records, const std::string& sql,
                 const std::vector<std::string>& params, bool& exists, std::string& sql_text);

}  // namespace palvo
