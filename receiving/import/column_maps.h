#pragma once

#include "receiving/import/column_map.h"
#include "receiving/import/import_table.h"
#include "receiving/store/reference_tables.h"

// The column map of each receiving import kind. A new column of a kind is
// one entry here, one member of the current record and of the row, and the
// schemas.
namespace palvo {

// Vendors and customers: `ID` is written exactly as read.
extern const ColumnMap<PartyRecord> kPartyColumns;
extern const ColumnMap<item01odbc> kItemColumns;
// Vendor items are keyed by vendor, code and item.
extern const ColumnMap<vendoritem01odbc> kVendorItemColumns;
// Customer items are keyed by customer and item; their code is compared.
extern const ColumnMap<customeritem01odbc> kCustomerItemColumns;

// Calls `visit(map)` with the column map of the table's kind; nothing for
// any other selector.
template <class Visit>
void VisitColumnMap(ImportTable table, Visit&& visit) {
  switch (table) {
    case eTabVendor:
    case eTabCustomer:
      visit(kPartyColumns);
      break;
    case eTabItem:
      visit(kItemColumns);
      break;
    case eTabVendorItem:
      visit(kVendorItemColumns);
      break;
    case eTabCustomerItem:
      visit(kCustomerItemColumns);
      break;
  }
}

}  // namespace palvo
