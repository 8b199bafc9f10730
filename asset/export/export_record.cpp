#include "asset/export/export_record.h"

#include "core/format.h"

namespace palvo::asset {
namespace {

// A text left-aligned and padded with blanks to `width`; longer texts stay
// whole.
std::string Padded(const std::string& text, std::size_t width) {
  std::string padded = text;
  if (padded.size() < width) padded.append(width - padded.size(), ' ');
  return padded;
}

// "%Y%m%d" right-aligned to 8 characters; no date gives 8 blanks.
std::string ScanDate(const OptionalDateTime& date) {
  if (!date) return std::string(8, ' ');
  std::string formatted = Format("%04d%02d%02d", date->year, date->month, date->day);
  return formatted.size() < 8 ? std::string(8 - formatted.size(), ' ') + formatted : formatted;
}

}  // namespace

// Each field is inserted at its start column into a line of blanks, pushing
// what stands behind it to the right: a value wider than its field keeps
// every later field in its columns and carries its excess into the blanks
// of 226-235, where what does not fit is cut off at the end. Texts are
// converted before they are padded, so widths count bytes of the file.
bool FormatAssetRecord(const masterexport04dao& row, FileEncoding& encoding, std::string& record,
                       UnwritableText& refusal) {
  std::string id = row.ID;
  std::string dept_descr = row.DeptDescr;
  std::string descr = row.Descr;
  std::string location_descr = row.LocationDescr;
  std::string model_no = row.ModelNo;
  std::string serial_no = row.SerialNo;
  std::string custodian_descr = row.CustodianDescr;
  std::string scanned = row.ScannedYN;
  const struct {
    const char* field;
    std::string* text;
  } texts[] = {
      {"ID", &id},
      {"DeptDescr", &dept_descr},
      {"Descr", &descr},
      {"LocationDescr", &location_descr},
      {"ModelNo", &model_no},
      {"SerialNo", &serial_no},
      {"CustodianDescr", &custodian_descr},
      {"ScannedYN", &scanned},
  };
  for (const auto& text : texts) {
    if (!ToFileBytes(encoding, text.field, *text.text, refusal)) return false;
  }
  std::string line(246, ' ');
  const struct {
    std::size_t column;
    std::string text;
  } fields[] = {
      {0, Padded(id, 12)},
      {12, Format("%05ld", static_cast<long>(row.DeptID))},
      {17, Padded(dept_descr, 30)},
      {47, Padded(descr, 60)},
      {107, Format("%04ld", static_cast<long>(row.LocationID))},
      {111, Padded(location_descr, 30)},
      {141, Padded(model_no, 30)},
      {171, Padded(serial_no, 25)},
      {196, Padded(custodian_descr, 30)},
      {236, Padded(scanned, 1)},
      {237, ScanDate(row.ScanDateTime)},
      {245, "\n"},
  };
  for (const auto& field : fields) line.insert(field.column, field.text);
  line.resize(246);
  record = std::move(line);
  return true;
}

}  // namespace palvo::asset
