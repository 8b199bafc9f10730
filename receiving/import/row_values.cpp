#include "receiving/import/row_values.h"

#include <cmath>

#include "receiving/import/import_fields.h"

namespace palvo {
namespace {

// Applies blank substitution to a slot and to the column of the same name.
void SpaceIfEmpty(std::string& slot, std::string& column) {
  palvo::SpaceIfEmpty(slot);
  palvo::SpaceIfEmpty(column);
}

std::string StoredMessage(const std::string& message) {
  return message.substr(0, CutPosition(message, kStoredMessageLength));
}

}  // namespace

void SpaceIfEmpty(std::string& text) {
  if (text.empty()) text = " ";
}

std::int32_t Thousandths(double value) {
  return static_cast<std::int32_t>(std::trunc(value * 1000.0));
}

bool SameThousandths(std::int32_t stored, double value) {
  return static_cast<double>(stored) == value * 1000.0;
}

void SpaceIfEmpty(ImportRecord& r, PartyRecord& row) {
  SpaceIfEmpty(r.Descr, row.Descr);
  SpaceIfEmpty(r.Addr1, row.Addr1);
  SpaceIfEmpty(r.Addr2, row.Addr2);
  SpaceIfEmpty(r.City, row.City);
  SpaceIfEmpty(r.State, row.State);
  SpaceIfEmpty(r.Postal, row.Postal);
  SpaceIfEmpty(r.Phone, row.Phone);
  SpaceIfEmpty(r.Fax, row.Fax);
  SpaceIfEmpty(r.Contact, row.Contact);
  SpaceIfEmpty(r.Message1, row.Message1);
  SpaceIfEmpty(r.Message2, row.Message2);
}

bool IsUpToDate(const ImportRecord& r, const PartyRecord& row) {
  return row.Status == r.Status && row.Descr == r.Descr && row.Addr1 == r.Addr1 &&
         row.Addr2 == r.Addr2 && row.City == r.City && row.State == r.State &&
         row.Postal == r.Postal && row.Phone == r.Phone && row.Fax == r.Fax &&
         row.Contact == r.Contact && row.Message1 == r.Message1 && row.Message2 == r.Message2;
}

void AssignCompared(const ImportRecord& r, PartyRecord& row) {
  row.Status = r.Status;
  row.Descr = r.Descr;
  row.Addr1 = r.Addr1;
  row.Addr2 = r.Addr2;
  row.City = r.City;
  row.State = r.State;
  row.Postal = r.Postal;
  row.Phone = r.Phone;
  row.Fax = r.Fax;
  row.Contact = r.Contact;
  row.Message1 = r.Message1;
  row.Message2 = r.Message2;
}

void FillNewRow(const ImportRecord& r, PartyRecord& row) {
  row.ID = r.ID;
  AssignCompared(r, row);
  row.DeletedRecord = 0;
}

void SpaceIfEmpty(ImportRecord& r, item01odbc& row) {
  SpaceIfEmpty(r.Descr, row.Descr);
  SpaceIfEmpty(r.UM, row.UM);
  SpaceIfEmpty(r.LotSerial, row.LotSerial);
  SpaceIfEmpty(r.SiteID, row.SiteID);
  SpaceIfEmpty(r.Message, row.Message);
  SpaceIfEmpty(r.AltDesc1, row.AltDesc1);
  SpaceIfEmpty(r.AltDesc2, row.AltDesc2);
  SpaceIfEmpty(r.AltDesc3, row.AltDesc3);
}

bool IsUpToDate(const ImportRecord& r, const item01odbc& row) {
  return row.LocationID == r.LocationID && row.Descr == r.Descr &&
         SameThousandths(row.Retail, r.Retail) && row.Status == r.Status && row.UM == r.UM &&
         row.UMMult == r.UMMult && row.ClassID == r.ClassID && row.InvType == r.InvType &&
         row.LotSerial == r.LotSerial && row.SiteID == r.SiteID &&
         row.StockedItem == r.StockedItem && row.Price1 == r.Price1 && row.Price2 == r.Price2 &&
         row.Price3 == r.Price3 && SameThousandths(row.Cost, r.Cost) && row.Weight == r.Weight &&
         row.WeightQty == r.WeightQty && row.Message == StoredMessage(r.Message) &&
         row.AltN1 == r.AltN1 && row.AltN2 == r.AltN2 && row.AltN3 == r.AltN3 &&
         row.AltDesc1 == r.AltDesc1 && row.AltDesc2 == r.AltDesc2 && row.AltDesc3 == r.AltDesc3;
}

void AssignCompared(const ImportRecord& r, item01odbc& row) {
  row.LocationID = r.LocationID;
  row.Descr = r.Descr;
  row.Retail = Thousandths(r.Retail);
  row.Status = r.Status;
  row.UM = r.UM;
  row.UMMult = r.UMMult;
  row.ClassID = r.ClassID;
  row.InvType = r.InvType;
  row.LotSerial = r.LotSerial;
  row.SiteID = r.SiteID;
  row.StockedItem = r.StockedItem;
  row.Price1 = r.Price1;
  row.Price2 = r.Price2;
  row.Price3 = r.Price3;
  row.Cost = Thousandths(r.Cost);
  row.Weight = r.Weight;
  row.WeightQty = r.WeightQty;
  row.Message = StoredMessage(r.Message);
  row.AltN1 = r.AltN1;
  row.AltN2 = r.AltN2;
  row.AltN3 = r.AltN3;
  row.AltDesc1 = r.AltDesc1;
  row.AltDesc2 = r.AltDesc2;
  row.AltDesc3 = r.AltDesc3;
}

void FillNewRow(const ImportRecord& r, item01odbc& row) {
  row.ID = r.ID;
  AssignCompared(r, row);
  row.DeletedRecord = 0;
}

void SpaceIfEmpty(ImportRecord& r, vendoritem01odbc& row) {
  palvo::SpaceIfEmpty(r.ID);
  SpaceIfEmpty(r.Descr, row.Descr);
  SpaceIfEmpty(r.Message1, row.Message1);
  SpaceIfEmpty(r.Message2, row.Message2);
}

bool IsUpToDate(const ImportRecord& r, const vendoritem01odbc& row) {
  return row.Status == r.Status && row.Descr == r.Descr && row.Message1 == r.Message1 &&
         row.Message2 == r.Message2;
}

void AssignCompared(const ImportRecord& r, vendoritem01odbc& row) {
  row.Status = r.Status;
  row.Descr = r.Descr;
  row.Message1 = r.Message1;
  row.Message2 = r.Message2;
}

void FillNewRow(const ImportRecord& r, vendoritem01odbc& row) {
  row.VendorID = r.VendorID;
  row.ID = r.ID;
  row.ItemID = r.ItemID;
  AssignCompared(r, row);
  row.DeletedRecord = 0;
}

void SpaceIfEmpty(ImportRecord& r, customeritem01odbc& row) {
  SpaceIfEmpty(r.ID, row.ID);
  SpaceIfEmpty(r.Descr, row.Descr);
  SpaceIfEmpty(r.Message1, row.Message1);
  SpaceIfEmpty(r.Message2, row.Message2);
}

bool IsUpToDate(const ImportRecord& r, const customeritem01odbc& row) {
  return row.ID == r.ID && row.Status == r.Status && row.Descr == r.Descr &&
         row.Message1 == r.Message1 && row.Message2 == r.Message2;
}

void AssignCompared(const ImportRecord& r, customeritem01odbc& row) {
  row.ID = r.ID;
  row.Status = r.Status;
  row.Descr = r.Descr;
  row.Message1 = r.Message1;
  row.Message2 = r.Message2;
}

void FillNewRow(const ImportRecord& r, customeritem01odbc& row) {
  row.CustomerID = r.CustomerID;
  row.ItemID = r.ItemID;
  AssignCompared(r, row);
  row.DeletedRecord = 0;
}

}  // namespace palvo
