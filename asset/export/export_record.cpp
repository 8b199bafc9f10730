#include "asset/export/export_record.h"

#include <cstdio>
#include <string_view>

namespace palvo::asset {
namespace {

constexpr std::size_t kRecordBytes = 246;  // 245 and the line feed
constexpr std::size_t kSpareColumn = 226;  // the blanks of 226-235
constexpr std::size_t kSpareWidth = 10;

// The record put together field by field, left to right, on a line of
// blanks. Each field keeps its first `width` bytes in its own columns; what
// a field before column 226 holds beyond its width goes into the blanks of
// 226-235, a later field's excess before an earlier one's, and what does
// not fit there is cut off. Fields after those blanks are cut to their
// width.
class RecordLine {
 public:
  explicit RecordLine(std::string& line) : line_(line) { line_.assign(kRecordBytes, ' '); }

  void Put(std::string_view text, std::size_t width) {
    text.copy(line_.data() + column_, width);
    if (column_ < kSpareColumn && text.size() > width) excess_.insert(0, text.substr(width));
    column_ += width;
  }
  void PutExcess() { Put(excess_, kSpareWidth); }
  // A number as printf formats it, e.g. "%05ld".
  void PutNumber(const char* format, long value, std::size_t width) {
    char digits[24];
    const int length = std::snprintf(digits, sizeof digits, format, value);
    Put(std::string_view(digits, length > 0 ? static_cast<std::size_t>(length) : 0), width);
  }
  void End() { line_[kRecordBytes - 1] = '\n'; }

 private:
  std::string& line_;
  std::size_t column_ = 0;
  std::string excess_;
};

}  // namespace

// This is what inserting each field at its start column into a line of
// blanks gives, pushing what stands behind it to the right, and cutting the
// line to 246 bytes at the end: a value wider than its field keeps every
// later field in its columns. Texts are converted before they are put in,
// so widths count bytes of the file.
bool FormatAssetRecord(const masterexport04dao& row, FileEncoding& encoding, std::string& record,
                       UnwritableText& refusal) {
  RecordLine line(record);
  std::string converted;
  // A stored text in the file's character set; a UTF-8 file takes it as it
  // is stored.
  const auto put_text = [&](const char* field, const std::string& text, std::size_t width) {
    if (encoding.IsUtf8()) {
      line.Put(text, width);
      return true;
    }
    converted = text;
    if (!ToFileBytes(encoding, field, converted, refusal)) return false;
    line.Put(converted, width);
    return true;
  };
  if (!put_text("ID", row.ID, 12)) return false;
  line.PutNumber("%05ld", static_cast<long>(row.DeptID), 5);
  if (!put_text("DeptDescr", row.DeptDescr, 30)) return false;
  if (!put_text("Descr", row.Descr, 60)) return false;
  line.PutNumber("%04ld", static_cast<long>(row.LocationID), 4);
  if (!put_text("LocationDescr", row.LocationDescr, 30)) return false;
  if (!put_text("ModelNo", row.ModelNo, 30)) return false;
  if (!put_text("SerialNo", row.SerialNo, 25)) return false;
  if (!put_text("CustodianDescr", row.CustodianDescr, 30)) return false;
  line.PutExcess();
  if (!put_text("ScannedYN", row.ScannedYN, 1)) return false;
  // "%Y%m%d"; no date leaves 8 blanks.
  if (const OptionalDateTime& date = row.ScanDateTime) {
    char digits[40];
    const int length =
        std::snprintf(digits, sizeof digits, "%04d%02d%02d", date->year, date->month, date->day);
    line.Put(std::string_view(digits, length > 0 ? static_cast<std::size_t>(length) : 0), 8);
  }
  line.End();
  return true;
}

}  // namespace palvo::asset
