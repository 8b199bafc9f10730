#include "receiving/store/identity01odbcRS.h"

namespace palvo {

void identity01odbcRS::DoFieldExchange(FieldExchange& fx) { fx.Long("ID", ID); }

}  // namespace palvo
