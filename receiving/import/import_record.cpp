#include "receiving/import/import_record.h"

#include "receiving/import/import_fields.h"

namespace palvo {
namespace {

class SlotReader {
 public:
  SlotReader(const ImportLayout& layout, std::string_view line) : layout_(layout), line_(line) {}

  void Text(Slot slot, std::string& out) const {
    const FieldSpec& spec = layout_[slot];
    GetTextField(line_, spec.field, spec.width, spec.present, out);
  }
  void Int(Slot slot, std::int32_t& out) const {
    const FieldSpec& spec = layout_[slot];
    GetIntField(line_, spec.field, spec.width, spec.present, out);
  }
  void Real(Slot slot, double& out) const {
    const FieldSpec& spec = layout_[slot];
    GetRealField(line_, spec.field, spec.width, spec.present, out);
  }

 private:
  const ImportLayout& layout_;
  std::string_view line_;
};

void ReadParty(const SlotReader& read, ImportRecord& r) {
  read.Text(Slot::kID, r.ID);
  read.Text(Slot::kDescr, r.Descr);
  read.Int(Slot::kStatus, r.Status);
  read.Text(Slot::kAddr1, r.Addr1);
  read.Text(Slot::kAddr2, r.Addr2);
  read.Text(Slot::kCity, r.City);
  read.Text(Slot::kState, r.State);
  read.Text(Slot::kPostal, r.Postal);
  read.Text(Slot::kPhone, r.Phone);
  read.Text(Slot::kFax, r.Fax);
  read.Text(Slot::kContact, r.Contact);
  read.Text(Slot::kMessage1, r.Message1);
  read.Text(Slot::kMessage2, r.Message2);
}

void ReadItem(const SlotReader& read, ImportRecord& r) {
  std::string item_number;
  read.Text(Slot::kID, item_number);
  read.Text(Slot::kDescr, r.Descr);
  read.Text(Slot::kAltDesc1, r.AltDesc1);
  read.Text(Slot::kUM, r.UM);
  read.Int(Slot::kUMMult, r.UMMult);
  read.Text(Slot::kAltDesc2, r.AltDesc2);
  read.Text(Slot::kClassText, r.ClassText);
  read.Text(Slot::kMessage, r.Message);
  read.Int(Slot::kWeight, r.Weight);
  read.Int(Slot::kStatus, r.Status);
  read.Int(Slot::kLocationID, r.LocationID);
  read.Int(Slot::kInvType, r.InvType);
  read.Int(Slot::kStockedItem, r.StockedItem);
  read.Int(Slot::kPrice1, r.Price1);
  read.Int(Slot::kPrice2, r.Price2);
  read.Int(Slot::kPrice3, r.Price3);
  read.Int(Slot::kWeightQty, r.WeightQty);
  read.Int(Slot::kAltN1, r.AltN1);
  read.Int(Slot::kAltN2, r.AltN2);
  read.Int(Slot::kAltN3, r.AltN3);
  read.Real(Slot::kRetail, r.Retail);
  read.Real(Slot::kCost, r.Cost);
  read.Text(Slot::kLotSerial, r.LotSerial);
  read.Text(Slot::kSiteID, r.SiteID);
  read.Text(Slot::kAltDesc3, r.AltDesc3);
  r.ID = item_number + "/" + r.UM;
}

// A vendor item carries no vendor: its vendor code is the absent blank.
void ReadVendorItem(const SlotReader& read, ImportRecord& r) {
  std::string item_number;
  read.Text(Slot::kItemCode, item_number);
  read.Text(Slot::kID, r.ID);
  read.Int(Slot::kStatus, r.Status);
  read.Text(Slot::kDescr, r.Descr);
  read.Text(Slot::kVendorCode, r.VendorCode);
  read.Text(Slot::kMessage1, r.Message1);
  read.Text(Slot::kMessage2, r.Message2);
  r.ItemCode = item_number + "/" + r.Descr;
}

void ReadCustomerItem(const SlotReader& read, ImportRecord& r) {
  std::string item_number;
  read.Text(Slot::kCustomerCode, r.CustomerCode);
  read.Text(Slot::kItemCode, item_number);
  read.Text(Slot::kID, r.ID);
  read.Text(Slot::kDescr, r.Descr);
  read.Int(Slot::kStatus, r.Status);
  read.Text(Slot::kMessage1, r.Message1);
  read.Text(Slot::kMessage2, r.Message2);
  r.ItemCode = item_number + "/" + r.Descr;
}

}  // namespace

void ReadRecordFields(ImportTable table, const ImportLayout& layout, std::string_view line,
                      ImportRecord& record) {
  SlotReader read(layout, line);
  switch (table) {
    case eTabVendor:
    case eTabCustomer:
      ReadParty(read, record);
      break;
    case eTabItem:
      ReadItem(read, record);
      break;
    case eTabVendorItem:
      ReadVendorItem(read, record);
      break;
    case eTabCustomerItem:
      ReadCustomerItem(read, record);
      break;
  }
}

}  // namespace palvo
