#include <cstdio>

#include "core/odbc/db_error.h"
#include "receiving/import/import_processor.h"
#include "receiving/store/failure_report.h"

namespace palvo {
namespace {

const char* ChangeTable(ImportTable table) {
  switch (table) {
    case eTabVendor:
      return "hhmodvendor";
    case eTabItem:
      return "hhmoditem";
    case eTabVendorItem:
      return "hhmodvendoritem";
    case eTabCustomer:
      return "hhmodcustomer";
    case eTabCustomerItem:
      return "hhmodcustomeritem";
  }
  return "";
}

}  // namespace

// Marks the row modified for every hand-held that holds it. Change rows are
// never added here, so a row just added affects none.
Status ImportProcessor::FlagForHandhelds(std::int32_t unique_id) {
  char sql[128];
  std::snprintf(sql, sizeof sql, "update %s set ModiAttrib = 1 where PCUID = %ld",
                ChangeTable(selector_), static_cast<long>(unique_id));
  sql_text_ = sql;
  try {
    database_.ExecuteSql(sql_text_);
  } catch (const DbError& error) {
    ReportDbFailure(sql_text_, error);
    return status::kUpdateStatement;
  }
  return status::kOk;
}

}  // namespace palvo
