#include "receiving/import/import_kind.h"

namespace palvo {
namespace {

constexpr ImportKind kKinds[] = {
    {eTabVendor, "VND", "vendor", "hhmodvendor", "vendor"},
    {eTabItem, "PRD", "item", "hhmoditem", "item"},
    {eTabVendorItem, "UPC", "vendoritem", "hhmodvendoritem", "vendor item"},
    {eTabCustomer, "CUS", "customer", "hhmodcustomer", "customer"},
    {eTabCustomerItem, "XRF", "customeritem", "hhmodcustomeritem", "customer item"},
};

}  // namespace

const ImportKind* KindOf(ImportTable table) {
  for (const ImportKind& kind : kKinds) {
    if (kind.table == table) return &kind;
  }
  return nullptr;
}

bool IsRecordOfAnyKind(std::string_view line) {
  return line.size() > 4 && IsTagOfAnyKind(line.substr(0, 3));
}

bool IsTagOfAnyKind(std::string_view text) {
  for (const ImportKind& kind : kKinds) {
    if (text == kind.tag) return true;
  }
  return false;
}

}  // namespace palvo
