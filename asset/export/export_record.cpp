#include "asset/export/export_record.h"

#include <string_view>
#include <variant>

#include "core/overloaded.h"

namespace palvo::asset {
namespace {

constexpr std::size_t kRecordBytes = 246;  // 245 and the line feed
constexpr std::size_t kSpareColumn = 226;  // the blanks of 226-235
constexpr std::size_t kSpareWidth = 10;

// Writes `value` as printf's "%0<width>ld" does, ending just before `end`,
// and returns where it starts: zero-padded to `width` characters, a minus
// sign counted among them; a wider number stays whole. At most 20 + `width`
// characters go before `end`.
char* PrintZeroPadded(long value, std::size_t width, char* end) {
  unsigned long magnitude =
      value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  char* at = end;
  do {
    *--at = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  const std::size_t sign = value < 0 ? 1 : 0;
  while (static_cast<std::size_t>(end - at) + sign < width) *--at = '0';
  if (value < 0) *--at = '-';
  return at;
}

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
  // A number zero-padded to its width, as "%05ld" writes it.
  void PutNumber(long value, std::size_t width) {
    char digits[32];
    char* const end = digits + sizeof digits;
    const char* start = PrintZeroPadded(value, width, end);
    Put(std::string_view(start, static_cast<std::size_t>(end - start)), width);
  }
  // "%Y%m%d" of the date, as "%04d%02d%02d" writes it.
  void PutDate(const DateTime& date) {
    char digits[72];
    char* const end = digits + sizeof digits;
    char* start = PrintZeroPadded(date.day, 2, end);
    start = PrintZeroPadded(date.month, 2, start);
    start = PrintZeroPadded(date.year, 4, start);
    Put(std::string_view(start, static_cast<std::size_t>(end - start)), 8);
  }
  void End() { line_[kRecordBytes - 1] = '\n'; }

 private:
  std::string& line_;
  std::size_t column_ = 0;
  std::string excess_;
};

using R = masterexport04dao;
constexpr AssetExportField kFields[] = {
    {"ID", &R::ID, 12},
    {"DeptID", &R::DeptID, 5},
    {"DeptDescr", &R::DeptDescr, 30},
    {"Descr", &R::Descr, 60},
    {"LocationID", &R::LocationID, 4},
    {"LocationDescr", &R::LocationDescr, 30},
    {"ModelNo", &R::ModelNo, 30},
    {"SerialNo", &R::SerialNo, 25},
    {"CustodianDescr", &R::CustodianDescr, 30},
    {"", SpareColumns{}, kSpareWidth},
    {"ScannedYN", &R::ScannedYN, 1},
    {"ScanDateTime", &R::ScanDateTime, 8},
};

}  // namespace

std::span<const AssetExportField> AssetExportFields() { return kFields; }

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
  for (const AssetExportField& field : kFields) {
    const bool written = std::visit(Overloaded{
                                        [&](std::string R::*member) {
                                          return put_text(field.column, row.*member, field.width);
                                        },
                                        [&](std::int32_t R::*member) {
                                          line.PutNumber(row.*member, field.width);
                                          return true;
                                        },
                                        // No date leaves its blanks.
                                        [&](OptionalDateTime R::*member) {
                                          if (row.*member) line.PutDate(*(row.*member));
                                          return true;
                                        },
                                        [&](SpareColumns) {
                                          line.PutExcess();
                                          return true;
                                        },
                                    },
                                    field.value);
    if (!written) return false;
  }
  line.End();
  return true;
}

}  // namespace palvo::asset
