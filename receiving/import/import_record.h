#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/file_encoding.h"
#include "receiving/import/import_layout.h"
#include "receiving/import/import_table.h"

namespace palvo {

// The current record: the values of the line just read, one slot per column
// the import fills, plus the lookup texts and the keys they were turned into.
// A slot keeps its value until a later line writes it.
struct ImportRecord {
  std::string ID;
  std::int32_t ItemID = 0;
  std::int32_t VendorID = 0;
  std::int32_t CustomerID = 0;
  std::int32_t ClassID = 0;
  std::string VendorCode;
  std::string CustomerCode;
  std::string ItemCode;
  // The item-number part of the item key the line names, before the join.
  std::string ItemNumber;
  std::int32_t Status = 0;
  std::string Descr;
  std::string Addr1;
  std::string Addr2;
  std::string City;
  std::string State;
  std::string Postal;
  std::string Phone;
  std::string Fax;
  std::string Contact;
  std::string Message1;
  std::string Message2;
  std::int32_t LocationID = 0;
  double Retail = 0.0;
  std::string UM;
  std::int32_t UMMult = 0;
  std::string ClassText;
  std::int32_t InvType = 0;
  std::string LotSerial;
  std::string SiteID;
  std::int32_t StockedItem = 0;
  std::int32_t Price1 = 0;
  std::int32_t Price2 = 0;
  std::int32_t Price3 = 0;
  double Cost = 0.0;
  std::int32_t Weight = 0;
  std::int32_t WeightQty = 0;
  std::string Message;
  std::int32_t AltN1 = 0;
  std::int32_t AltN2 = 0;
  std::int32_t AltN3 = 0;
  std::string AltDesc1;
  std::string AltDesc2;
  std::string AltDesc3;
};

// Fills the slots of the table's record kind from a line of that kind, as its
// column map lists them: the slots its layout carries and those it leaves
// absent (" ", 0 or 0.0), and joins the item key (item number, "/", unit of
// measure). Every other slot keeps its value; the looked-up keys are not
// touched. Text is cut and converted in the file's `encoding`; of the text
// fields that do not convert, the one first in the line is returned, `bad_offset` counted from
// the start of the line, and the record must then not be applied.
Conversion ReadRecordFields(ImportTable table, const ImportLayout& layout, std::string_view line,
                            ImportRecord& record, FileEncoding& encoding);

}  // namespace palvo
