#include "asset/store/master03dao.h"

namespace palvo::asset {

void master03dao::DoFieldExchange(FieldExchange& fx) {
  fx.Short("[ModuleCode]", ModuleCode);
  fx.Short("[Version]", Version);
  fx.Long("[UniqueID]", UniqueID);
  fx.Long("[DeptID]", DeptID);
  fx.Long("[LocationID]", LocationID);
  fx.Long("[ConditionID]", ConditionID);
  fx.Long("[CustodianID]", CustodianID);
  fx.Long("[LastOperatorID]", LastOperatorID);
  fx.Date("[FirstScanDateTime]", FirstScanDateTime);
  fx.Date("[LastScanDateTime]", LastScanDateTime);
  fx.Text("[ID]", ID);
  fx.Text("[Descr]", Descr);
  fx.Text("[ModelNo]", ModelNo);
  fx.Text("[SerialNo]", SerialNo);
  fx.Text("[Notes]", Notes);
  fx.Short("[DeletedRecord]", DeletedRecord);
}

}  // namespace palvo::asset
