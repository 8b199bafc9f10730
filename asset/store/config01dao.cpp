#include "asset/store/config01dao.h"

namespace palvo::asset {

void config01dao::DoFieldExchange(FieldExchange& fx) {
  fx.Long("[UniqueID]", UniqueID);
  fx.Long("[ConfigID]", ConfigID);
  fx.Long("[ElementID]", ElementID);
  fx.Short("[ElementType]", ElementType);
  fx.Text("[ElementText]", ElementText);
  fx.Text("[ElementMemo]", ElementMemo);
  fx.Long("[ElementLong]", ElementLong);
  fx.Date("[ElementDate]", ElementDate);
  fx.Text("[Descr]", Descr);
  fx.Short("[DeletedRecord]", DeletedRecord);
}

}  // namespace palvo::asset
