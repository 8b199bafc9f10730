#include "receiving/store/transaction_tables.h"

namespace palvo {

void header00201odbc::DoFieldExchange(FieldExchange& fx) {
  fx.Int("ModuleCode", ModuleCode);
  fx.Int("Version", Version);
  fx.Int("Status", Status);
  fx.Int("Type", Type);
  fx.Long("UniqueID", UniqueID);
  fx.Text("PO", PO);
  fx.Long("VendorID", VendorID);
  fx.Long("UserID", UserID);
  fx.Long("LocationID1", LocationID1);
  fx.Long("LocationID2", LocationID2);
  fx.Long("WeightEntered", WeightEntered);
  fx.Long("WeightSum", WeightSum);
  fx.Int("LineCount", LineCount);
  fx.Int("EntryCount", EntryCount);
  fx.Long("QtyEntered", QtyEntered);
  fx.Long("QtyActual", QtyActual);
  fx.Date("FirstEntryDateTime", FirstEntryDateTime);
  fx.Date("LastEntryDateTime", LastEntryDateTime);
  fx.Text("Descr", Descr);
}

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
