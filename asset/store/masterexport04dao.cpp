#include "asset/store/masterexport04dao.h"

namespace palvo::asset {

void masterexport04dao::DoFieldExchange(FieldExchange& fx) {
  fx.Text("[ID]", ID);
  fx.Long("[DeptID]", DeptID);
  fx.Text("[DeptDescr]", DeptDescr);
  fx.Text("[Descr]", Descr);
  fx.Long("[LocationID]", LocationID);
  fx.Text("[LocationDescr]", LocationDescr);
  fx.Text("[ModelNo]", ModelNo);
  fx.Text("[SerialNo]", SerialNo);
  fx.Long("[CustodianID]", CustodianID);
  fx.Text("[CustodianDescr]", CustodianDescr);
  fx.Text("[ScannedYN]", ScannedYN);
  fx.Date("[ScanDateTime]", ScanDateTime);
}

}  // namespace palvo::asset
