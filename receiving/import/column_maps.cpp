#include "receiving/import/column_maps.h"

namespace palvo {
namespace {

using R = ImportRecord;
using Rule = ColumnRule;

// The item key: the item number, "/", and the unit of measure.
std::string ItemKey(const R& r, const std::string& unit) { return r.ItemNumber + "/" + unit; }

using P = PartyRecord;
constexpr ImportColumn<P> kParty[] = {
    {Slot::kID, 1, 12, &R::ID, &P::ID, Rule::kKeyOnAdd},
    {Slot::kDescr, 2, 30, &R::Descr, &P::Descr, Rule::kBlankIfEmpty},
    {Slot::kStatus, -1, 0, &R::Status, &P::Status},
    {Slot::kAddr1, -1, 0, &R::Addr1, &P::Addr1, Rule::kBlankIfEmpty},
    {Slot::kAddr2, -1, 0, &R::Addr2, &P::Addr2, Rule::kBlankIfEmpty},
    {Slot::kCity, -1, 0, &R::City, &P::City, Rule::kBlankIfEmpty},
    {Slot::kState, -1, 0, &R::State, &P::State, Rule::kBlankIfEmpty},
    {Slot::kPostal, -1, 0, &R::Postal, &P::Postal, Rule::kBlankIfEmpty},
    {Slot::kPhone, -1, 0, &R::Phone, &P::Phone, Rule::kBlankIfEmpty},
    {Slot::kFax, -1, 0, &R::Fax, &P::Fax, Rule::kBlankIfEmpty},
    {Slot::kContact, -1, 0, &R::Contact, &P::Contact, Rule::kBlankIfEmpty},
    {Slot::kMessage1, -1, 0, &R::Message1, &P::Message1, Rule::kBlankIfEmpty},
    {Slot::kMessage2, -1, 0, &R::Message2, &P::Message2, Rule::kBlankIfEmpty},
};

// Field 3 of an item line is not read. Field 2 fills both the description
// and the first alternate description.
using I = item01odbc;
constexpr ImportColumn<I> kItem[] = {
    {Slot::kID, 1, 20, &R::ItemNumber, {}},
    {std::nullopt, -1, 0, &R::ID, &I::ID, Rule::kKeyOnAdd},
    {Slot::kDescr, 2, 60, &R::Descr, &I::Descr, Rule::kBlankIfEmpty},
    {Slot::kAltDesc1, 2, 60, &R::AltDesc1, &I::AltDesc1, Rule::kBlankIfEmpty},
    {Slot::kUM, 4, 5, &R::UM, &I::UM, Rule::kBlankIfEmpty},
    {Slot::kUMMult, 5, 5, &R::UMMult, &I::UMMult},
    {Slot::kAltDesc2, 6, 60, &R::AltDesc2, &I::AltDesc2, Rule::kBlankIfEmpty},
    // Looked up in the class list; an unknown class leaves ClassID 0.
    {Slot::kClassText, 7, 10, &R::ClassText, {}},
    {std::nullopt, -1, 0, &R::ClassID, &I::ClassID},
    {Slot::kMessage, 8, 255, &R::Message, &I::Message, Rule::kMessage},
    {Slot::kWeight, 9, 9, &R::Weight, &I::Weight},
    {Slot::kStatus, 10, 6, &R::Status, &I::Status},
    {Slot::kLocationID, -1, 0, &R::LocationID, &I::LocationID},
    {Slot::kInvType, -1, 0, &R::InvType, &I::InvType},
    {Slot::kStockedItem, -1, 0, &R::StockedItem, &I::StockedItem},
    {Slot::kPrice1, -1, 0, &R::Price1, &I::Price1},
    {Slot::kPrice2, -1, 0, &R::Price2, &I::Price2},
    {Slot::kPrice3, -1, 0, &R::Price3, &I::Price3},
    {Slot::kWeightQty, -1, 0, &R::WeightQty, &I::WeightQty},
    {Slot::kAltN1, -1, 0, &R::AltN1, &I::AltN1},
    {Slot::kAltN2, -1, 0, &R::AltN2, &I::AltN2},
    {Slot::kAltN3, -1, 0, &R::AltN3, &I::AltN3},
    {Slot::kRetail, -1, 0, &R::Retail, &I::Retail, Rule::kThousandths},
    {Slot::kCost, -1, 0, &R::Cost, &I::Cost, Rule::kThousandths},
    {Slot::kLotSerial, -1, 0, &R::LotSerial, &I::LotSerial, Rule::kBlankIfEmpty},
    {Slot::kSiteID, -1, 0, &R::SiteID, &I::SiteID, Rule::kBlankIfEmpty},
    {Slot::kAltDesc3, -1, 0, &R::AltDesc3, &I::AltDesc3, Rule::kBlankIfEmpty},
};

// A vendor item carries no vendor: its vendor code is the absent blank. The
// unit of measure of its item key stands in its description.
using V = vendoritem01odbc;
constexpr ImportColumn<V> kVendorItem[] = {
    {Slot::kItemCode, 1, 20, &R::ItemNumber, {}},
    {std::nullopt, -1, 0, &R::VendorID, &V::VendorID, Rule::kKeyOnAdd},
    {Slot::kID, 2, 30, &R::ID, &V::ID, Rule::kKeyOnAdd},
    {std::nullopt, -1, 0, &R::ItemID, &V::ItemID, Rule::kKeyOnAdd},
    {Slot::kStatus, 3, 1, &R::Status, &V::Status},
    {Slot::kDescr, 4, 50, &R::Descr, &V::Descr, Rule::kBlankIfEmpty},
    {Slot::kVendorCode, -1, 0, &R::VendorCode, {}},
    {Slot::kMessage1, -1, 0, &R::Message1, &V::Message1, Rule::kBlankIfEmpty},
    {Slot::kMessage2, -1, 0, &R::Message2, &V::Message2, Rule::kBlankIfEmpty},
};

using C = customeritem01odbc;
constexpr ImportColumn<C> kCustomerItem[] = {
    {Slot::kCustomerCode, 1, 12, &R::CustomerCode, {}},
    {std::nullopt, -1, 0, &R::CustomerID, &C::CustomerID, Rule::kKeyOnAdd},
    {Slot::kItemCode, 2, 20, &R::ItemNumber, {}},
    {std::nullopt, -1, 0, &R::ItemID, &C::ItemID, Rule::kKeyOnAdd},
    {Slot::kID, 3, 30, &R::ID, &C::ID, Rule::kBlankIfEmpty},
    {Slot::kDescr, 4, 2, &R::Descr, &C::Descr, Rule::kBlankIfEmpty},
    {Slot::kStatus, -1, 0, &R::Status, &C::Status},
    {Slot::kMessage1, -1, 0, &R::Message1, &C::Message1, Rule::kBlankIfEmpty},
    {Slot::kMessage2, -1, 0, &R::Message2, &C::Message2, Rule::kBlankIfEmpty},
};

}  // namespace

const ColumnMap<PartyRecord> kPartyColumns{kParty, nullptr};
const ColumnMap<item01odbc> kItemColumns{kItem, [](R& r) { r.ID = ItemKey(r, r.UM); }};
const ColumnMap<vendoritem01odbc> kVendorItemColumns{
    kVendorItem, [](R& r) { r.ItemCode = ItemKey(r, r.Descr); }};
const ColumnMap<customeritem01odbc> kCustomerItemColumns{
    kCustomerItem, [](R& r) { r.ItemCode = ItemKey(r, r.Descr); }};

}  // namespace palvo
