#include "receiving/store/config02odbc.h"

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

}  // namespace palvo
