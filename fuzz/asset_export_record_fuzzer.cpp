// The asset export record: the fields of a row of the export query in, one
// record of 245 bytes and a line feed out. Each field keeps its first
// `width` bytes in its own columns; what the fields before column 226 hold
// beyond their widths goes into the blanks of 226-235, a later field's
// excess before an earlier one's, and the rest is cut off.
//
// Input: one byte that picks the file's character set (fuzz_encodings.h),
// then the row's values one per line in its columns' order
// (field_lines.h).
#include <cstdint>
#include <string>
#include <string_view>

#include "asset/export/export_record.h"
#include "asset/store/masterexport04dao.h"
#include "asset/store/sqlite_database.h"
#include "fuzz/field_lines.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_encodings.h"

namespace palvo::fuzz {
namespace {

constexpr std::size_t kRecordBytes = 246;

std::string ZeroPadded(std::int64_t value, std::size_t width) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  const std::size_t sign = value < 0 ? 1 : 0;
  if (digits.size() + sign < width) digits.insert(0, width - digits.size() - sign, '0');
  return (value < 0 ? "-" : "") + digits;
}

// The record as the layout gives it, built field by field.
class ExpectedRecord {
 public:
  explicit ExpectedRecord(FileEncoding& encoding) : encoding_(encoding) {}

  // False when the text has no form in the file's character set.
  bool Text(const std::string& stored, std::size_t width) {
    std::string text = stored;
    if (!encoding_.FromUtf8(text).ok) return false;
    if (kCheckExportRoundTrip && !encoding_.IsUtf8()) {
      std::string back = text;
      Require(encoding_.ToUtf8(back).ok && back == stored,
              "a text written in the file's character set reads back as the text stored");
    }
    Put(text, width);
    return true;
  }
  void Number(std::int64_t value, std::size_t width) { Put(ZeroPadded(value, width), width); }
  void Excess() { Put(excess_, 10); }
  void Date(const OptionalDateTime& value) {
    if (!value) {
      Put("", 8);
      return;
    }
    Put(ZeroPadded(value->year, 4) + ZeroPadded(value->month, 2) + ZeroPadded(value->day, 2), 8);
  }
  std::string Record() const { return out_ + "\n"; }

 private:
  void Put(const std::string& text, std::size_t width) {
    std::string columns = text.substr(0, width);
    columns.append(width - columns.size(), ' ');
    if (out_.size() < 226 && text.size() > width) excess_ = text.substr(width) + excess_;
    out_ += columns;
  }

  FileEncoding& encoding_;
  std::string out_;
  std::string excess_;
};

}  // namespace
}  // namespace palvo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace palvo;
  using namespace palvo::fuzz;
  if (size < 1) return 0;
  const FuzzEncoding file = PickEncoding(data[0]);
  FieldLines lines(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  static asset::SqliteDatabase database;  // never opened
  asset::masterexport04dao row(database);
  row.DoFieldExchange(lines);

  // The record text is kept from row to row, as the export keeps it.
  static std::string record = "the record of the row before";
  UnwritableText refusal;
  const bool built = asset::FormatAssetRecord(row, *file.encoding, record, refusal);

  ExpectedRecord e(*file.encoding);
  const bool converts =
      e.Text(row.ID, 12) && (e.Number(row.DeptID, 5), true) && e.Text(row.DeptDescr, 30) &&
      e.Text(row.Descr, 60) && (e.Number(row.LocationID, 4), true) &&
      e.Text(row.LocationDescr, 30) && e.Text(row.ModelNo, 30) && e.Text(row.SerialNo, 25) &&
      e.Text(row.CustodianDescr, 30) && (e.Excess(), true) && e.Text(row.ScannedYN, 1);
  if (!converts) {
    Require(!built, "a text the character set cannot write refuses the record");
    return 0;
  }
  e.Date(row.ScanDateTime);
  Require(built, "a record whose texts all convert is built");
  Require(record.size() == kRecordBytes, "a record is 245 bytes and a line feed");
  Require(record.back() == '\n', "a record ends in a line feed");
  Require(record == e.Record(), "every field stands in its columns");
  return 0;
}
