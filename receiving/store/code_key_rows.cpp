#include "receiving/store/code_key_rows.h"

namespace palvo {

void CodeKeyRows::DoFieldExchange(FieldExchange& fx) {
  fx.Long("UniqueID", UniqueID);
  fx.Text("Code", Code);
}

}  // namespace palvo
