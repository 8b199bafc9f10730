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
// of 226-235, where what does not fit is cut off at the end.
std::string FormatAssetRecord(const masterexport04dao& row) {
  std::string line(246, ' ');
  const struct {
    std::size_t column;
    std::string text;
  } fields[] = {
      {0, Padded(row.ID, 12)},
      {12, Format("%05ld", static_cast<long>(row.DeptID))},
      {17, Padded(row.DeptDescr, 30)},
      {47, Padded(row.Descr, 60)},
      {107, Format("%04ld", static_cast<long>(row.LocationID))},
      {111, Padded(row.LocationDescr, 30)},
      {141, Padded(row.ModelNo, 30)},
      {171, Padded(row.SerialNo, 25)},
      {196, Padded(row.CustodianDescr, 30)},
      {236, Padded(row.ScannedYN, 1)},
      {237, ScanDate(row.ScanDateTime)},
      {245, "\n"},
  };
  for (const auto& field : fields) line.insert(field.column, field.text);
  line.resize(246);
  return line;
}

}  // namespace palvo::asset
