#include "asset/store/asset_records.h"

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

void identity01daoRS::DoFieldExchange(FieldExchange& fx) { fx.Long("[ID]", ID); }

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
