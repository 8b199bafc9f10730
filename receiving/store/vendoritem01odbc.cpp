#include "receiving/store/vendoritem01odbc.h"

namespace palvo {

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

}  // namespace palvo
