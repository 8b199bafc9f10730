#include "receiving/export/record_format.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <utility>
#include <variant>

#include "core/format.h"
#include "core/overloaded.h"

namespace palvo {
namespace {

// printf-style append; texts are never cut, whatever their length.
PALVO_PRINTF_FORMAT(2, 3) void Append(std::string& out, const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (length > 0 && static_cast<std::size_t>(length) < sizeof buffer) {
    out.append(buffer, static_cast<std::size_t>(length));
  } else if (length > 0) {
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(length) + 1);
    std::vsnprintf(out.data() + start, static_cast<std::size_t>(length) + 1, format, again);
    out.resize(start + static_cast<std::size_t>(length));
  }
  va_end(again);
}

constexpr const char* kRecordEnd = "\r\n";

// A record being built in bytes of the file, and the first text that the
// file's character set refused; once one is refused, texts are no longer
// appended.
struct RecordText {
  std::string out;
  FileEncoding& encoding;
  UnwritableText refusal;
  bool refused = false;
};

// Pads a text to `width` bytes, on the right or (right-aligned) on the left,
// byte for byte: a NUL in a stored text is written as it is rather than
// ending it.
void AppendPadded(std::string& out, bool right_aligned, int width, const std::string& text) {
  const auto bytes = static_cast<std::size_t>(width);
  const std::size_t fill = bytes > text.size() ? bytes - text.size() : 0;
  if (right_aligned) out.append(fill, ' ');
  out += text;
  if (!right_aligned) out.append(fill, ' ');
}

// Converts the text, then pads it to the field's width, so that its padding
// counts bytes of the file.
void AppendText(RecordText& record, FieldForm form, int width, const char* field,
                std::string text) {
  if (record.refused) return;
  if (!ToFileBytes(record.encoding, field, text, record.refusal)) {
    record.refused = true;
    return;
  }
  AppendPadded(record.out, form == FieldForm::kRightText, width, text);
}

// The marker of a failed lookup: one byte that no UTF-8 text is.
bool IsLookupMarker(const std::string& text) {
  return text == "\xFD" || text == "\xFA" || text == "\xFC";
}

// A looked-up text; the marker of a failed lookup is written as it is.
void AppendLookup(RecordText& record, FieldForm form, int width, const char* field,
                  std::string text) {
  if (IsLookupMarker(text)) {
    if (!record.refused) AppendPadded(record.out, false, width, text);
    return;
  }
  AppendText(record, form, width, field, std::move(text));
}

// The digits of a number written the way "%ld" writes them, sign first.
std::size_t NumberDigits(long value, char (&digits)[24], bool& negative) {
  negative = value < 0;
  unsigned long magnitude =
      negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  std::size_t count = 0;
  do {
    digits[sizeof digits - 1 - count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  return count;
}

// "%0*ld": the sign, zeros up to `width`, the digits.
void AppendZeroPadded(std::string& out, int width, long value) {
  char digits[24];
  bool negative = false;
  const std::size_t count = NumberDigits(value, digits, negative);
  const std::size_t used = count + (negative ? 1 : 0);
  if (negative) out += '-';
  const auto bytes = static_cast<std::size_t>(width);
  if (bytes > used) out.append(bytes - used, '0');
  out.append(digits + sizeof digits - count, count);
}

// "%-*ld": the sign and digits, blanks up to `width`.
void AppendLeftNumber(std::string& out, int width, long value) {
  char digits[24];
  bool negative = false;
  const std::size_t count = NumberDigits(value, digits, negative);
  const std::size_t used = count + (negative ? 1 : 0);
  if (negative) out += '-';
  out.append(digits + sizeof digits - count, count);
  const auto bytes = static_cast<std::size_t>(width);
  if (bytes > used) out.append(bytes - used, ' ');
}

// "%0*.02f" of the thousandths times 0.001. The product lies within far
// less than a thousandth of the exact value, so hundredths rounded from the
// exact thousandths are what printf writes, except where the last digit is
// 5: there the product's own rounding decides, and printf writes it.
void AppendThousandthsWidth(std::string& out, int width, std::int32_t thousandths) {
  // 64 bits: the magnitude of the lowest 32-bit value (long is 32 bits on Windows).
  const std::int64_t magnitude = std::abs(static_cast<std::int64_t>(thousandths));
  if (magnitude % 10 == 5) {
    Append(out, "%0*.02f", width, static_cast<double>(thousandths) * 0.001);
    return;
  }
  const std::int64_t hundredths = magnitude / 10 + (magnitude % 10 > 5 ? 1 : 0);
  char digits[24];
  bool unused = false;
  const std::size_t count = NumberDigits(static_cast<long>(hundredths / 100), digits, unused);
  const bool negative = thousandths < 0;  // printf keeps the sign of -0.00
  const std::size_t used = count + 3 + (negative ? 1 : 0);
  if (negative) out += '-';
  const auto bytes = static_cast<std::size_t>(width);
  if (bytes > used) out.append(bytes - used, '0');
  out.append(digits + sizeof digits - count, count);
  const char fraction[3] = {'.', static_cast<char>('0' + hundredths % 100 / 10),
                            static_cast<char>('0' + hundredths % 10)};
  out.append(fraction, sizeof fraction);
}

// Two digits of a date field in 0..99.
void AppendTwoDigits(std::string& out, int value) {
  const char digits[2] = {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
  out.append(digits, sizeof digits);
}

template <class Row>
void AppendNumber(RecordText& record, const ExportField<Row>& field, std::int32_t value,
                  const TextLookup& lookup) {
  const int width = field.width;
  if (field.lookup != kNoLookup) {
    AppendLookup(record, field.form, width, field.name, lookup(field.lookup, value));
    return;
  }
  switch (field.form) {
    case FieldForm::kZeroPadded:
      AppendZeroPadded(record.out, width, static_cast<long>(value));
      break;
    case FieldForm::kLeftNumber:
      AppendLeftNumber(record.out, width, static_cast<long>(value));
      break;
    case FieldForm::kThousandths:
      AppendThousandthsWidth(record.out, width, value);
      break;
    case FieldForm::kDateTime:
    case FieldForm::kLeftText:
    case FieldForm::kRightText:
      break;  // not forms of a number
  }
}

// The tag, then each field of the table in order; the lookups are made as
// their fields come.
template <class Row>
bool BuildRecord(const char* tag, std::span<const ExportField<Row>> fields, const Row& row,
                 const header00201odbc& header, const TextLookup& lookup, FileEncoding& encoding,
                 std::string& record, UnwritableText& refusal) {
  RecordText r{tag, encoding, {}, false};
  r.out.reserve(1024);  // the widest record, a line, in one allocation
  for (const ExportField<Row>& field : fields) {
    std::visit(
        Overloaded{
            [&](std::int32_t Row::*member) { AppendNumber(r, field, row.*member, lookup); },
            [&](HeaderColumn column) { AppendNumber(r, field, header.*column.member, lookup); },
            [&](std::string Row::*member) {
              AppendText(r, field.form, field.width, field.column, row.*member);
            },
            [&](OptionalDateTime Row::*member) { AppendDateTime(r.out, row.*member); },
        },
        field.value);
  }
  if (r.refused) {
    refusal = std::move(r.refusal);
    return false;
  }
  r.out += kRecordEnd;
  record = std::move(r.out);
  return true;
}

}  // namespace

void AppendThousandths(std::string& out, std::int32_t thousandths) {
  AppendThousandthsWidth(out, 12, thousandths);
}

void AppendDateTime(std::string& out, const OptionalDateTime& value) {
  if (!value) {
    out.append(14, ' ');
    return;
  }
  const DateTime& t = *value;
  const auto two_digits = [](int field) { return field >= 0 && field <= 99; };
  if (t.year < 0 || t.year > 9999 || !two_digits(t.month) || !two_digits(t.day) ||
      !two_digits(t.hour) || !two_digits(t.minute) || !two_digits(t.second)) {
    // Fields out of their widths: written as printf writes them.
    Append(out, "%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return;
  }
  AppendTwoDigits(out, t.year / 100);
  AppendTwoDigits(out, t.year % 100);
  for (const int field : {t.month, t.day, t.hour, t.minute, t.second}) AppendTwoDigits(out, field);
}

bool HeaderRecordText(const header00201odbc& header, const TextLookup& lookup,
                      FileEncoding& encoding, std::string& record, UnwritableText& refusal) {
  return BuildRecord(kHeaderTag, HeaderFields(), header, header, lookup, encoding, record, refusal);
}

bool LineRecordText(const line00201odbc& line, const header00201odbc& header,
                    const TextLookup& lookup, FileEncoding& encoding, std::string& record,
                    UnwritableText& refusal) {
  return BuildRecord(kLineTag, LineFields(), line, header, lookup, encoding, record, refusal);
}

bool DetailRecordText(const detail00202odbc& detail, const header00201odbc& header,
                      const TextLookup& lookup, FileEncoding& encoding, std::string& record,
                      UnwritableText& refusal) {
  return BuildRecord(kDetailTag, DetailFields(), detail, header, lookup, encoding, record, refusal);
}

}  // namespace palvo
