#include "receiving/store/reference_tables.h"

namespace palvo {

void config02odbc::DoFieldExchange(FieldExchange& fx) {
  fx.Long("UniqueID", UniqueID);
  fx.Long("ConfigID", ConfigID);
  fx.Long("ElementID", ElementID);
  fx.Int("ElementType", ElementType);
  fx.Text("ElementText", ElementText);
  fx.Text("ElementMemo", ElementMemo);
  fx.Long("ElementLong", ElementLong);
  fx.Date("ElementDate", ElementDate);
  fx.Text("Descr", Descr);
  fx.Int("DeletedRecord", DeletedRecord);
}

void PartyRecord::DoFieldExchange(FieldExchange& fx) {
  fx.Long("UniqueID", UniqueID);
  fx.Text("ID", ID);
  fx.Int("Status", Status);
  fx.Text("Descr", Descr);
  fx.Text("Addr1", Addr1);
  fx.Text("Addr2", Addr2);
  fx.Text("City", City);
  fx.Text("State", State);
  fx.Text("Postal", Postal);
  fx.Text("Phone", Phone);
  fx.Text("Fax", Fax);
  fx.Text("Contact", Contact);
  fx.Text("Message1", Message1);
  fx.Text("Message2", Message2);
  fx.Int("DeletedRecord", DeletedRecord);
}

void item01odbc::DoFieldExchange(FieldExchange& fx) {
  fx.Long("UniqueID", UniqueID);
  fx.Text("ID", ID);
  fx.Long("LocationID", LocationID);
  fx.Text("Descr", Descr);
  fx.Long("Retail", Retail);
  fx.Int("Status", Status);
  fx.Text("UM", UM);
  fx.Int("UMMult", UMMult);
  fx.Long("ClassID", ClassID);
  fx.Int("InvType", InvType);
  fx.Text("LotSerial", LotSerial);
  fx.Text("SiteID", SiteID);
  fx.Int("StockedItem", StockedItem);
  fx.Long("Price1", Price1);
  fx.Long("Price2", Price2);
  fx.Long("Price3", Price3);
  fx.Long("Cost", Cost);
  fx.Long("Weight", Weight);
  fx.Int("WeightQty", WeightQty);
  fx.Text("Message", Message);
  fx.Long("AltN1", AltN1);
  fx.Long("AltN2", AltN2);
  fx.Long("AltN3", AltN3);
  fx.Text("AltDesc1", AltDesc1);
  fx.Text("AltDesc2", AltDesc2);
  fx.Text("AltDesc3", AltDesc3);
  fx.Int("DeletedRecord", DeletedRecord);
}

void vendoritem01odbc::DoFieldExchange(FieldExchange& fx) {
  fx.Long("UniqueID", UniqueID);
  fx.Long("VendorID", VendorID);
  fx.Text("ID", ID);
  fx.Long("ItemID", ItemID);
  fx.Int("Status", Status);
  fx.Text("Descr", Descr);
  fx.Text("Message1", Message1);
  fx.Text("Message2", Message2);
  fx.Int("DeletedRecord", DeletedRecord);
}

void customeritem01odbc::DoFieldExchange(FieldExchange& fx) {
  fx.Long("UniqueID", UniqueID);
  fx.Long("CustomerID", CustomerID);
  fx.Text("ID", ID);
  fx.Long("ItemID", ItemID);
  fx.Int("Status", Status);
  fx.Text("Descr", Descr);
  fx.Text("Message1", Message1);
  fx.Text("Message2", Message2);
  fx.Int("DeletedRecord", DeletedRecord);
}

}  // namespace palvo
