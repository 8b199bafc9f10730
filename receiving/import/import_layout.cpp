#include "receiving/import/import_layout.h"

#include <span>

namespace palvo {
namespace {

struct LayoutEntry {
  Slot slot;
  std::int16_t field;
  std::uint16_t width;
};

// Vendors and customers.
constexpr LayoutEntry kPartyLayout[] = {
    {Slot::kID, 1, 12},
    {Slot::kDescr, 2, 30},
};

// Field 3 of an item line is not read.
constexpr LayoutEntry kItemLayout[] = {
    {Slot::kID, 1, 20},        {Slot::kDescr, 2, 60},    {Slot::kAltDesc1, 2, 60},
    {Slot::kUM, 4, 5},         {Slot::kUMMult, 5, 5},    {Slot::kAltDesc2, 6, 60},
    {Slot::kClassText, 7, 10}, {Slot::kMessage, 8, 255}, {Slot::kWeight, 9, 9},
    {Slot::kStatus, 10, 6},
};

constexpr LayoutEntry kVendorItemLayout[] = {
    {Slot::kItemCode, 1, 20},
    {Slot::kID, 2, 30},
    {Slot::kStatus, 3, 1},
    {Slot::kDescr, 4, 50},
};

constexpr LayoutEntry kCustomerItemLayout[] = {
    {Slot::kCustomerCode, 1, 12},
    {Slot::kItemCode, 2, 20},
    {Slot::kID, 3, 30},
    {Slot::kDescr, 4, 2},
};

std::span<const LayoutEntry> EntriesOf(ImportTable table) {
  switch (table) {
    case eTabVendor:
    case eTabCustomer:
      return kPartyLayout;
    case eTabItem:
      return kItemLayout;
    case eTabVendorItem:
      return kVendorItemLayout;
    case eTabCustomerItem:
      return kCustomerItemLayout;
  }
  return {};
}

}  // namespace

void LoadLayout(ImportTable table, ImportLayout& layout) {
  layout = ImportLayout{};
  for (const LayoutEntry& entry : EntriesOf(table)) {
    layout[entry.slot] = FieldSpec{entry.field, entry.width, true};
  }
}

}  // namespace palvo
