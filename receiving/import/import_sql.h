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
inline const std::string kIdentityQuery = "select @@identity as ID";
inline const std::string kCommit = "COMMIT";
// Flags a written row for every hand-held that holds it: the change table
// and the row's UniqueID.
inline constexpr const char* kFlagChangeRows = "update %s set ModiAttrib = 1 where PCUID = %ld";
// The same as it runs, the key bound, prepared once a pass.
inline constexpr const char* kFlagChangeRowsBound = "update %s set ModiAttrib = 1 where PCUID = ?";

}  // namespace palvo::import_sql
