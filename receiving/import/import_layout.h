#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "receiving/import/import_table.h"

// Which field of a line fills which slot of the current record, for each
// record kind.
namespace palvo {

struct FieldSpec {
  std::int16_t field = -1;  // -1: the kind does not carry the slot
  std::uint16_t width = 0;  // characters kept; 0 when not carried
  bool present = false;
};

// The slots of the current record that a layout can fill. The item-number
// part of an item key is read through the slot of the key it starts: ID for
// items, ItemCode for vendor and customer items.
enum class Slot : std::size_t {
  kID,
  kVendorCode,
  kCustomerCode,
  kItemCode,
  kStatus,
  kDescr,
  kAddr1,
  kAddr2,
  kCity,
  kState,
  kPostal,
  kPhone,
  kFax,
  kContact,
  kMessage1,
  kMessage2,
  kLocationID,
  kRetail,
  kUM,
  kUMMult,
  kClassText,
  kInvType,
  kLotSerial,
  kSiteID,
  kStockedItem,
  kPrice1,
  kPrice2,
  kPrice3,
  kCost,
  kWeight,
  kWeightQty,
  kMessage,
  kAltN1,
  kAltN2,
  kAltN3,
  kAltDesc1,
  kAltDesc2,
  kAltDesc3,
};

inline constexpr std::size_t kLayoutEntries = 50;

class ImportLayout {
 public:
  const FieldSpec& operator[](Slot slot) const { return specs_[static_cast<std::size_t>(slot)]; }
  FieldSpec& operator[](Slot slot) { return specs_[static_cast<std::size_t>(slot)]; }
  const std::array<FieldSpec, kLayoutEntries>& Entries() const { return specs_; }

 private:
  std::array<FieldSpec, kLayoutEntries> specs_{};
};

// Clears every entry, then loads the layout of the table's record kind. Any
// other selector keeps the cleared table.
void LoadLayout(ImportTable table, ImportLayout& layout);

}  // namespace palvo
