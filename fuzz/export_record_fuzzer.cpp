// The receiving export records: the fields of a header, line or detail row
// and its looked-up texts in, one fixed-width HDR, LIN or DET record out.
// The record is checked against the record layout field by field: each
// field in its columns, padded to its width (a wider value written whole,
// shifting the rest), the length its nominal width plus what wider values
// add, and each text converted into the file's character set reading back
// as the text stored.
//
// Input: one byte that picks the file's character set (fuzz_encodings.h),
// one that picks the record ('H', 'L' or 'D'; any other byte: its value
// modulo 3), then the row's values one per line in its columns' order
// (field_lines.h), then the looked-up texts one per line.
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/odbc/odbc_database.h"
#include "fuzz/field_lines.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_encodings.h"
#include "receiving/export/record_format.h"

namespace palvo::fuzz {
namespace {

// One call of the lookup as the record builder made it.
struct LookupCall {
  int kind;
  std::int32_t id;
  std::string text;
};

bool IsMarker(const std::string& text) {
  return text == "\xFD" || text == "\xFA" || text == "\xFC";
}

std::string ZeroPadded(std::int64_t value, std::size_t width) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  const std::size_t sign = value < 0 ? 1 : 0;
  if (digits.size() + sign < width) digits.insert(0, width - digits.size() - sign, '0');
  return (value < 0 ? "-" : "") + digits;
}

// The record as the layout gives it, built field by field.
class ExpectedRecord {
 public:
  ExpectedRecord(const char* tag, FileEncoding& encoding, const std::vector<LookupCall>& calls)
      : out_(tag), encoding_(encoding), calls_(calls) {}

  void Number(std::int64_t value, std::size_t width) { Put(ZeroPadded(value, width), width); }
  void LeftNumber(std::int64_t value, std::size_t width) {
    std::string text = std::to_string(value);
    if (text.size() < width) text.append(width - text.size(), ' ');
    Put(text, width);
  }
  // Thousandths as the value times 0.001 with two decimals, zero-padded to
  // 12 with the sign first.
  void Thousandths(std::int32_t value) {
    char buffer[64];
    const double product = static_cast<double>(value) * 0.001;
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, product, std::chars_format::fixed, 2);
    std::string text(buffer, result.ptr);
    const bool negative = text.starts_with('-');
    if (text.size() < 12) text.insert(negative ? 1 : 0, 12 - text.size(), '0');
    Put(text, 12);
  }
  void Date(const OptionalDateTime& value) {
    if (!value) {
      Put(std::string(14, ' '), 14);
      return;
    }
    Put(ZeroPadded(value->year, 4) + ZeroPadded(value->month, 2) + ZeroPadded(value->day, 2) +
            ZeroPadded(value->hour, 2) + ZeroPadded(value->minute, 2) +
            ZeroPadded(value->second, 2),
        14);
  }
  void Text(const char* field, const std::string& stored, std::size_t width, bool right = false) {
    if (refused_) return;
    std::string text = stored;
    if (!encoding_.FromUtf8(text).ok) {
      refused_ = true;
      refused_field_ = field;
      return;
    }
    if (kCheckExportRoundTrip && !encoding_.IsUtf8()) {
      std::string back = text;
      Require(encoding_.ToUtf8(back).ok && back == stored,
              "a text written in the file's character set reads back as the text stored");
    }
    Padded(text, width, right);
  }
  // The next looked-up text, which must be of `kind` and `id`.
  void Lookup(const char* field, int kind, std::int32_t id, std::size_t width) {
    Require(next_call_ < calls_.size(), "every lookup field is looked up");
    const LookupCall& call = calls_[next_call_++];
    Require(call.kind == kind && call.id == id, "lookups are made in field order, of their kind");
    if (IsMarker(call.text)) {
      if (!refused_) Padded(call.text, width, false);
      return;
    }
    Text(field, call.text, width);
  }

  void CheckAgainst(bool built, const std::string& record, const UnwritableText& refusal,
                    std::size_t nominal) const {
    Require(next_call_ == calls_.size(), "nothing but the lookup fields is looked up");
    if (refused_) {
      Require(!built, "a text the character set cannot write refuses the record");
      Require(refusal.field == refused_field_, "the refusal names the first text refused");
      return;
    }
    Require(built, "a record whose texts all convert is built");
    Require(record.size() == nominal + overflow_ + 2,
            "a record is its nominal width, plus what wider values add, plus CR LF");
    Require(record == out_ + "\r\n", "every field stands in its columns, padded to its width");
  }

 private:
  void Put(const std::string& text, std::size_t width) {
    if (text.size() > width) overflow_ += text.size() - width;
    out_ += text;
  }
  void Padded(std::string text, std::size_t width, bool right) {
    if (text.size() < width) text.insert(right ? 0 : text.size(), width - text.size(), ' ');
    Put(text, width);
  }

  std::string out_;
  FileEncoding& encoding_;
  const std::vector<LookupCall>& calls_;
  std::size_t next_call_ = 0;
  std::size_t overflow_ = 0;
  bool refused_ = false;
  std::string refused_field_;
};

// The record objects need a session to exist; none is ever opened.
OdbcDatabase& Session() {
  static OdbcDatabase database;
  return database;
}

}  // namespace
}  // namespace palvo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace palvo;
  using namespace palvo::fuzz;
  if (size < 2) return 0;
  const FuzzEncoding file = PickEncoding(data[0]);
  const int level = data[1] % 3;  // 'H' 0, 'L' 1, 'D' 2
  FieldLines lines(std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2));
  header00201odbc header(Session());
  line00201odbc line(Session());
  detail00202odbc detail(Session());
  if (level == 0) header.DoFieldExchange(lines);
  if (level == 1) line.DoFieldExchange(lines);
  if (level == 2) detail.DoFieldExchange(lines);

  std::vector<LookupCall> calls;
  const TextLookup lookup = [&](int kind, std::int32_t id) {
    calls.push_back({kind, id, lines.NextLine()});
    return calls.back().text;
  };
  std::string record;
  UnwritableText refusal;
  FileEncoding& encoding = *file.encoding;
  if (level == 0) {
    const bool built = HeaderRecordText(header, lookup, encoding, record, refusal);
    ExpectedRecord e("HDR", encoding, calls);
    e.Number(header.ModuleCode, 3);
    e.Number(header.Version, 3);
    e.Number(header.UniqueID, 8);
    e.Text("PO", header.PO, 20);
    e.Lookup("vendor code", kLookupVendor, header.VendorID, 12);
    e.Lookup("user name", kLookupUser, header.UserID, 20);
    e.Lookup("location 1", kLookupLocation, header.LocationID1, 20);
    e.Lookup("location 2", kLookupLocation, header.LocationID2, 20);
    e.Thousandths(header.WeightEntered);
    e.Thousandths(header.WeightSum);
    e.Number(header.LineCount, 8);
    e.Number(header.EntryCount, 8);
    e.Thousandths(header.QtyEntered);
    e.Thousandths(header.QtyActual);
    e.Date(header.FirstEntryDateTime);
    e.Date(header.LastEntryDateTime);
    e.CheckAgainst(built, record, refusal, 201);
  } else if (level == 1) {
    const bool built = LineRecordText(line, header, lookup, encoding, record, refusal);
    ExpectedRecord e("LIN", encoding, calls);
    e.Number(line.ModuleCode, 3);
    e.Number(line.Version, 3);
    e.Number(line.HeaderID, 8);
    e.Number(line.Line, 8);
    e.Date(line.EntryDateTime);
    e.Thousandths(line.QtyEntered);
    e.Thousandths(line.QtyActual);
    e.Thousandths(line.WeightEntered);
    e.Thousandths(line.WeightActual);
    e.Number(line.EntryMode, 3);
    e.Text("Scan", line.Scan, 50);
    e.Text("VendorItem", line.VendorItem, 30);
    e.Lookup("item code", kLookupItem, line.ItemID, 20);
    e.Number(line.Status, 2);
    e.Text("Descr", line.Descr, 255);
    e.Text("NoteDescr", line.NoteDescr, 255);
    e.Lookup("location 1", kLookupLocation, header.LocationID1, 20);
    e.Lookup("location 2", kLookupLocation, header.LocationID2, 20);
    e.LeftNumber(line.RefN1, 12);
    e.LeftNumber(line.RefN2, 12);
    e.LeftNumber(line.RefN3, 12);
    e.Text("Ref1", line.Ref1, 30);
    e.Text("Ref2", line.Ref2, 30);
    e.Text("Ref3", line.Ref3, 30);
    e.LeftNumber(line.EntryCount, 8);
    e.CheckAgainst(built, record, refusal, 876);
  } else {
    const bool built = DetailRecordText(detail, header, lookup, encoding, record, refusal);
    ExpectedRecord e("DET", encoding, calls);
    e.Number(detail.ModuleCode, 3);
    e.Number(detail.Version, 3);
    e.Number(detail.HeaderID, 8);
    e.Number(detail.Line, 8);
    e.Number(detail.Detail, 8);
    e.Date(detail.EntryDateTime);
    e.Thousandths(detail.Weight);
    e.Thousandths(detail.Qty);
    e.Text("Scan", detail.Scan, 50);
    e.Text("Descr", detail.Descr, 50);
    e.Text("NoteDescr", detail.NoteDescr, 50);
    e.Lookup("location 1", kLookupLocation, header.LocationID1, 50);
    e.Lookup("location 2", kLookupLocation, header.LocationID2, 50);
    e.Number(detail.RefN1, 12);
    e.Number(detail.RefN2, 12);
    e.Number(detail.RefN3, 12);
    e.Text("Ref1", detail.Ref1, 30, true);
    e.Text("Ref2", detail.Ref2, 30, true);
    e.Text("Ref3", detail.Ref3, 30, true);
    e.CheckAgainst(built, record, refusal, 447);
  }
  return 0;
}
