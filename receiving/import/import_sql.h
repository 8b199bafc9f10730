#pragma once

#include <string>

// The statement texts of the receiving import, each written once. They are
// also the texts its boxes show.
namespace palvo::import_sql {

// Finding a row by its code; the lookups that turn codes into keys use the
// same texts.
inline const std::string kFindVendor = "SELECT * from vendor where ID = ?";
inline const std::string kFindItem = "SELECT * from item where ID = ?";
inline const std::string kFindCustomer = "SELECT * from customer where ID = ?";
inline const std::string kFindVendorItem =
    "SELECT * from vendoritem where VendorID = ? and ID = ? and ItemID = ?";
inline const std::string kFindCustomerItem =
    "SELECT * from customeritem where CustomerID = ? and ItemID = ?";
// The customer-item row query as its boxes show it: the table and the two
// keys filled in.
inline constexpr const char* kShownCustomerItemQuery =
    "SELECT * from %s where CustomerID = %ld and ItemID = %ld";
inline const std::string kFindClass =
    "SELECT * from config where ConfigID = 259 and ElementText = ?";
// Another item already holding the vendor-item code for this vendor.
inline const std::string kVendorItemTaken =
    "SELECT * from vendoritem where VendorID = ? and ID = ? and ItemID <> ?";
inline const std::string kCommit = "COMMIT";
// Flags a written row for every hand-held that holds it: the change table
// and the row's UniqueID.
inline constexpr const char* kFlagChangeRows = "update %s set ModiAttrib = 1 where PCUID = %ld";
// The same as it runs, the key bound, prepared once a pass.
inline constexpr const char* kFlagChangeRowsBound = "update %s set ModiAttrib = 1 where PCUID = ?";

// The set-wise form: the rows a block of records names, one query a table,
// the codes or keys in a list of marks (ListMarks). The keys of the codes a
// block's records name in other tables:
inline constexpr const char* kFindVendorKeys = "SELECT UniqueID, ID from vendor where ID in (%s)";
inline constexpr const char* kFindItemKeys = "SELECT UniqueID, ID from item where ID in (%s)";
inline constexpr const char* kFindCustomerKeys =
    "SELECT UniqueID, ID from customer where ID in (%s)";
inline constexpr const char* kFindClassKeys =
    "SELECT UniqueID, ElementText from config where ConfigID = 259 and ElementText in (%s)";
// The rows of the pass's table:
inline constexpr const char* kFindVendors = "SELECT * from vendor where ID in (%s)";
inline constexpr const char* kFindItems = "SELECT * from item where ID in (%s)";
inline constexpr const char* kFindCustomers = "SELECT * from customer where ID in (%s)";
// The rows of pairs of two key columns: "SELECT * from " TABLE " where ",
// then on MariaDB/MySQL the columns, " in (" and "(?, ?)" a pair, joined by
// ", " (a range of the key's index), elsewhere the pair's term for each
// pair, joined by " or " (SQLite scans the whole table for a list of row
// values). Lists of each column would make every engine try every value of
// one with every value of the other. Vendor items: every item's rows of the
// vendor and code.
inline const std::string kFindPairsOf = "SELECT * from ";
inline const std::string kVendorCodeKeyColumns = "(VendorID, ID)";
inline const std::string kVendorCodePair = "(VendorID = ? and ID = ?)";
inline const std::string kCustomerItemKeyColumns = "(CustomerID, ItemID)";
inline const std::string kCustomerItemPair = "(CustomerID = ? and ItemID = ?)";
inline const std::string kPairMarks = "(?, ?)";
// Flags the written rows of a block: the change table and the keys.
inline constexpr const char* kFlagChangeRowsIn = "update %s set ModiAttrib = 1 where PCUID in (%s)";

}  // namespace palvo::import_sql
