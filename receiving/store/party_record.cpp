#include "receiving/store/party_record.h"

namespace palvo {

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

}  // namespace palvo
