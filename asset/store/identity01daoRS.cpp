#include "asset/store/identity01daoRS.h"

namespace palvo::asset {

void identity01daoRS::DoFieldExchange(FieldExchange& fx) { fx.Long("[ID]", ID); }

}  // namespace palvo::asset
