#include "receiving/store/customeritem01odbc.h"

namespace palvo {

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
