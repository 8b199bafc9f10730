#include "receiving/store/line00201odbc.h"

namespace palvo {

void line00201odbc::DoFieldExchange(FieldExchange& fx) {
  fx.Int("ModuleCode", ModuleCode);
  fx.Int("Version", Version);
  fx.Long("HeaderID", HeaderID);
  fx.Int("Line", Line);
  fx.Date("EntryDateTime", EntryDateTime);
  fx.Long("QtyEntered", QtyEntered);
  fx.Long("QtyActual", QtyActual);
  fx.Long("WeightEntered", WeightEntered);
  fx.Long("WeightActual", WeightActual);
  fx.Int("EntryMode", EntryMode);
  fx.Text("Scan", Scan);
  fx.Text("VendorItem", VendorItem);
  fx.Long("ItemID", ItemID);
  fx.Int("Status", Status);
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
  fx.Int("EntryCount", EntryCount);
}

}  // namespace palvo
