#pragma once

#include <cstdint>

namespace palvo {

// The selector of a receiving import pass, in the order Fore runs them.
enum ImportTable : std::uint8_t {
  eTabVendor = 7,
  eTabItem = 8,
  eTabVendorItem = 9,
  eTabCustomer = 16,
  eTabCustomerItem = 17,
};

}  // namespace palvo
