#include "receiving/store/header00201odbc.h"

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

}  // namespace palvo
