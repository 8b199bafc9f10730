#include "receiving/store/change_tables.h"

namespace palvo {

void HandheldChangeRecord::DoFieldExchange(FieldExchange& fx) {
  fx.Long("HandHeldID", HandHeldID);
  fx.Long("PCUID", PCUID);
  fx.Long("HHUID", HHUID);
  fx.Int("ModiAttrib", ModiAttrib);
  fx.Int("DelAttrib", DelAttrib);
  fx.Int("ArcAttrib", ArcAttrib);
}

}  // namespace palvo
