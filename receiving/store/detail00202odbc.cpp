#include "receiving/store/detail00202odbc.h"

namespace palvo {

void detail00202odbc::DoFieldExchange(FieldExchange& fx) {
  fx.Int("ModuleCode", ModuleCode);
  fx.Int("Version", Version);
  fx.Long("HeaderID", HeaderID);
  fx.Int("Line", Line);
  fx.Int("Detail", Detail);
  fx.Date("EntryDateTime", EntryDateTime);
  fx.Long("Weight", Weight);
  fx.Long("Qty", Qty);
  fx.Text("Scan", Scan);
  fx.Text("Descr", Descr);
  fx.Text("NoteDescr", NoteDescr);
  fx.Long("LocationID1", LocationID1);
  fx.Long("LocationID2", LocationID2);
  fx.Long("RefN1", RefN1);
  fx.Long("RefN2", RefN2);
  fx.Long("RefN3", RefN3);
  fx.Text("Ref1", Ref1);
  fx.Text("Ref2", Ref2);
  fx.Text("Ref3", Ref3);
}

}  // namespace palvo
