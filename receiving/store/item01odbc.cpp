#include "receiving/store/item01odbc.h"

namespace palvo {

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

}  // namespace palvo
