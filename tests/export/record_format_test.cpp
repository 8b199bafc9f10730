/*
 * Checks, byte for byte, the text of the header, line and detail records of an export and the
 * number and date forms inside them. A fixture fills one record of each kind with known values and
 * answers lookups from a fixed list, so a test changes one value and looks at the offset where it
 * should appear. Derived fixtures repeat this with a windows-1252 file, where texts are converted
 * before they are padded and a text that cannot be converted makes the record fail. Value tables
 * and a sweep against printf cover rounding, signs and values wider than their fields.
 */
#include "receiving/export/record_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace palvo {
namespace {

// Pads on the right with blanks: Left("3", 8) is "3" and seven blanks. The size test comes first
// because width - size is unsigned and would wrap for a longer text, which is returned whole.
std::string Left(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// The same with the blanks in front, as detail records place their reference texts.
std::string Right(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Answers lookups from a fixed list and remembers the order they came in.
struct FakeLookup {
  std::vector<std::pair<int, std::int32_t>> calls;
  TextLookup Function() {
    // The returned function keeps a pointer to this object, so it must not outlive it. A number
    // outside the list gives an empty text, which is how a missing row is played.
    return [this](int kind, std::int32_t id) -> std::string {
      calls.emplace_back(kind, id);
      if (kind == kLookupVendor && id == 7) return "V-ACME";
      if (kind == kLookupUser && id == 3) return "JSMITH";
      if (kind == kLookupLocation && id == 11) return "DOCK-A";
      if (kind == kLookupLocation && id == 12) return "BAY-12";
      if (kind == kLookupItem && id == 21) return "WIDGET/EA";
      return "";
    };
  }
};

class RecordFormatTest : public ::testing::Test {
 protected:
  // The database object is passed to all three records, so it is declared before them and is
  // constructed first.
  RecordFormatTest() : header_(db_), line_(db_), detail_(db_) {
    header_.ModuleCode = 2;
    header_.Version = 1;
    header_.UniqueID = 42;
    header_.PO = "PO-1001";
    header_.VendorID = 7;
    header_.UserID = 3;
    header_.LocationID1 = 11;
    header_.LocationID2 = 12;
    header_.WeightEntered = 12345;
    header_.WeightSum = -1500;
    header_.LineCount = 2;
    header_.EntryCount = 5;
    header_.QtyEntered = 1005;
    header_.QtyActual = 2000;
    header_.FirstEntryDateTime = DateTime{2024, 3, 5, 7, 8, 9};
    header_.LastEntryDateTime = DateTime{2024, 12, 31, 23, 59, 58};

    line_.ModuleCode = 2;
    line_.Version = 1;
    line_.HeaderID = 42;
    line_.Line = 3;
    line_.EntryDateTime = DateTime{2024, 3, 5, 7, 10, 0};
    line_.QtyEntered = 1500;
    line_.QtyActual = 1000;
    line_.WeightEntered = 250;
    line_.WeightActual = 0;
    line_.EntryMode = 1;
    line_.Scan = "0123456789012";
    line_.VendorItem = "ACME-55";
    line_.ItemID = 21;
    line_.Status = 4;
    line_.Descr = "";
    line_.NoteDescr = "checked";
    // These differ from the header's 11 and 12, so a record built from the wrong pair shows up in
    // both the text and the list of lookups.
    line_.LocationID1 = 99;  // the line's own locations are not exported
    line_.LocationID2 = 98;
    line_.RefN1 = -5;
    line_.RefN2 = 0;
    line_.RefN3 = 123456;
    line_.Ref1 = "r1";
    line_.Ref3 = "ref three";
    line_.EntryCount = 3;

    detail_.ModuleCode = 2;
    detail_.Version = 1;
    detail_.HeaderID = 42;
    detail_.Line = 3;
    detail_.Detail = 2;
    detail_.EntryDateTime = DateTime{2024, 3, 5, 7, 10, 30};
    detail_.Weight = 1005;
    detail_.Qty = -1500;
    detail_.Scan = "SC-1";
    detail_.Descr = "first box";
    detail_.LocationID1 = 77;
    detail_.LocationID2 = 78;
    detail_.RefN1 = -5;
    detail_.RefN2 = 42;
    // NoteDescr, RefN3 and Ref2 are not set for the detail; its test expects blanks for the texts
    // and twelve zeros for the number.
    detail_.Ref1 = "r1";
    detail_.Ref3 = "ref three";
  }

  // The records as a UTF-8 export file takes them.
  std::string Header(const TextLookup& lookup) {
    std::string record;
    UnwritableText refusal;
    // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
    // function that returns a string.
    EXPECT_TRUE(HeaderRecordText(header_, lookup, utf8_, record, refusal));
    return record;
  }
  std::string Line(const TextLookup& lookup) {
    std::string record;
    UnwritableText refusal;
    EXPECT_TRUE(LineRecordText(line_, header_, lookup, utf8_, record, refusal));
    return record;
  }
  std::string Detail(const TextLookup& lookup) {
    std::string record;
    UnwritableText refusal;
    EXPECT_TRUE(DetailRecordText(detail_, header_, lookup, utf8_, record, refusal));
    return record;
  }

  OdbcDatabase db_;  // never opened: the records only hold values here
  header00201odbc header_;
  line00201odbc line_;
  detail00202odbc detail_;
  FakeLookup lookup_;
  FileEncoding utf8_;
};

TEST_F(RecordFormatTest, HeaderRecordFieldByField) {
  // The widths add up to 201 bytes before the CR LF. The PO starts at offset 17, the vendor at 37
  // and the two dates fill the last 28 bytes, which later tests rely on.
  const std::string expected =
      "HDR"
      "002"
      "001"
      "00000042" +
      Left("PO-1001", 20) + Left("V-ACME", 12) + Left("JSMITH", 20) + Left("DOCK-A", 20) +
      Left("BAY-12", 20) +
      "000000012.35"
      "-00000001.50"
      "00000002"
      "00000005"
      "000000001.01"
      "000000002.00"
      "20240305070809"
      "20241231235958"
      "\r\n";
  EXPECT_EQ(Header(lookup_.Function()), expected);
  EXPECT_EQ(expected.size(), 201u + 2u);
  // Lookups happen in the order of the fields, once for each number.
  const std::vector<std::pair<int, std::int32_t>> order = {
      {kLookupVendor, 7}, {kLookupUser, 3}, {kLookupLocation, 11}, {kLookupLocation, 12}};
  EXPECT_EQ(lookup_.calls, order);
}

TEST_F(RecordFormatTest, LineRecordCarriesTheHeadersLocations) {
  // Here reference numbers are plain decimals padded on the right, so -5 is "-5" and ten blanks,
  // and the entry count is padded the same way. Descr starts at offset 192.
  const std::string expected =
      "LIN"
      "002"
      "001"
      "00000042"
      "00000003"
      "20240305071000"
      "000000001.50"
      "000000001.00"
      "000000000.25"
      "000000000.00"
      "001" +
      Left("0123456789012", 50) + Left("ACME-55", 30) + Left("WIDGET/EA", 20) + "04" +
      std::string(255, ' ') + Left("checked", 255) + Left("DOCK-A", 20) + Left("BAY-12", 20) +
      Left("-5", 12) + Left("0", 12) + Left("123456", 12) + Left("r1", 30) + Left("", 30) +
      Left("ref three", 30) + Left("3", 8) + "\r\n";
  EXPECT_EQ(Line(lookup_.Function()), expected);
  EXPECT_EQ(expected.size(), 876u + 2u);
  // Neither 99 nor 98 may be looked up: the locations come from the header passed beside the line.
  const std::vector<std::pair<int, std::int32_t>> order = {
      {kLookupItem, 21}, {kLookupLocation, 11}, {kLookupLocation, 12}};
  EXPECT_EQ(lookup_.calls, order);
}

TEST_F(RecordFormatTest, DetailRecordKeepsItsOwnForms) {
  // Zero-padded reference numbers, right-aligned reference texts, 50-wide texts.
  const std::string expected =
      "DET"
      "002"
      "001"
      "00000042"
      "00000003"
      "00000002"
      "20240305071030"
      "000000001.01"
      "-00000001.50" +
      Left("SC-1", 50) + Left("first box", 50) + Left("", 50) + Left("DOCK-A", 50) +
      Left("BAY-12", 50) +
      "-00000000005"
      "000000000042"
      "000000000000" +
      Right("r1", 30) + Right("", 30) + Right("ref three", 30) + "\r\n";
  EXPECT_EQ(Detail(lookup_.Function()), expected);
  EXPECT_EQ(expected.size(), 447u + 2u);
}

TEST_F(RecordFormatTest, LongTextsAreNeverCutAndShiftLaterFields) {
  // Five characters more than the field's 20, so the vendor moves from offset 37 to 42 and the
  // record grows from 201 to 206 bytes.
  header_.PO = "PO-0123456789-ABCDEFGHIJK";  // 25 characters
  const std::string record = Header(lookup_.Function());
  EXPECT_EQ(record.size(), 206u + 2u);
  EXPECT_EQ(record.substr(17, 25), header_.PO);
  EXPECT_EQ(record.substr(42, 12), Left("V-ACME", 12));
  EXPECT_EQ(record.substr(206 - 28, 28), "2024030507080920241231235958");
}

// Found by fuzz/export_record_fuzzer: a stored text is written byte for
// byte, so a NUL in it neither ends the text nor shortens a long field.
TEST_F(RecordFormatTest, TextWithNulIsWrittenWhole) {
  // The explicit length keeps the constructor from stopping at the first NUL. The 25 bytes include
  // the literal's own terminator, so this PO has one NUL inside and another as its last byte.
  header_.PO = std::string("PO\0-0123456789-ABCDEFGHI", 25);
  const std::string header = Header(lookup_.Function());
  EXPECT_EQ(header.size(), 206u + 2u);
  EXPECT_EQ(header.substr(17, 25), header_.PO);
  EXPECT_EQ(header.substr(42, 12), Left("V-ACME", 12));
  line_.Descr = std::string("a\0b", 3);
  detail_.Ref1 = std::string("r\0", 2);
  // Offset 192 is where the line's Descr starts, and 357 below is where the detail's Ref1 starts.
  EXPECT_EQ(Line(lookup_.Function()).substr(192, 255), Left(line_.Descr, 255));
  EXPECT_EQ(Detail(lookup_.Function()).substr(357, 30), Right(detail_.Ref1, 30));
}

TEST_F(RecordFormatTest, NumberWithoutRowGivesBlanks) {
  header_.VendorID = 8;  // no such vendor
  const std::string record = Header(lookup_.Function());
  EXPECT_EQ(record.substr(37, 12), std::string(12, ' '));
  EXPECT_EQ(record.size(), 201u + 2u);
}

TEST_F(RecordFormatTest, LookupMarkerIsPaddedLikeAnyText) {
  // The byte FD is not valid UTF-8 by itself, yet in a looked-up text it must pass into the record
  // as it is, followed by eleven blanks in the vendor field.
  const TextLookup failing = [](int, std::int32_t) { return std::string(1, '\xFD'); };
  const std::string record = Header(failing);
  EXPECT_EQ(record.substr(37, 12), "\xFD" + std::string(11, ' '));
  EXPECT_EQ(record.size(), 201u + 2u);
}

TEST_F(RecordFormatTest, LineNumberAbove32767IsWrittenWhole) {
  // 40000 does not fit a signed 16-bit number, so this fails if the line number is narrowed on its
  // way into either record.
  line_.Line = 40000;
  detail_.Line = 40000;
  EXPECT_EQ(Line(lookup_.Function()).substr(17, 8), "00040000");
  EXPECT_EQ(Detail(lookup_.Function()).substr(17, 8), "00040000");
}

// In windows-1252: every text converted before it is padded, so the record
// keeps its length in bytes of the file.
class EncodedRecordTest : public RecordFormatTest {
 protected:
  EncodedRecordTest() {
    std::string error;
    EXPECT_TRUE(windows_1252_.Open("windows-1252", error)) << error;
  }
  FileEncoding windows_1252_;
};

TEST_F(EncodedRecordTest, TextsArePaddedInBytesOfTheFile) {
  // Five bytes in UTF-8 but four in the file, so it needs 16 blanks; padding before the conversion
  // would leave the field one byte short.
  header_.PO = "Caf\xC3\xA9";
  const TextLookup lookup = [](int kind, std::int32_t) -> std::string {
    // In UTF-8 this is 13 bytes, more than the vendor field's 12. Measured before the conversion
    // it would get no blank at all, where the file needs one.
    if (kind == kLookupVendor) return "Jos\xC3\xA9 M\xC3\xBCller";  // 11 bytes in the file
    if (kind == kLookupUser) return "\xFD";                         // a failed lookup
    return "Z\xC3\xBCrich";
  };
  std::string record;
  UnwritableText refusal;
  ASSERT_TRUE(HeaderRecordText(header_, lookup, windows_1252_, record, refusal));
  EXPECT_EQ(record.substr(17, 20 + 12 + 20 + 20 + 20),
            Left("Caf\xE9", 20) + Left("Jos\xE9 M\xFCller", 12) + Left("\xFD", 20) +
                Left("Z\xFCrich", 20) + Left("Z\xFCrich", 20));
  EXPECT_EQ(record.size(), 201u + 2u);

  detail_.Ref1 = "n\xC3\xA9";
  ASSERT_TRUE(DetailRecordText(detail_, header_, lookup, windows_1252_, record, refusal));
  // The three reference texts are the last 90 bytes before the CR LF, so the first of them starts
  // at 357.
  EXPECT_EQ(record.substr(447 - 90, 30), Right("n\xE9", 30));
  EXPECT_EQ(record.size(), 447u + 2u);
}

// One text that cannot be written: a change to the fixture's line, the lookup to use, and the
// field name and byte offset the refusal must report. The offset counts bytes of the UTF-8 text,
// not of the converted one.
struct RefusedTextCase {
  const char* name;
  std::function<void(line00201odbc&)> store;
  TextLookup lookup;
  std::string field;
  std::size_t offset;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in messages
// instead of the raw bytes of the struct.
void PrintTo(const RefusedTextCase& c, std::ostream* os) { *os << c.name; }

// Its answer can be written in any of the encodings used here, so a refusal must come from the
// stored text.
TextLookup Plain() {
  return [](int, std::int32_t) { return std::string("X"); };
}

class RefusedTexts : public EncodedRecordTest,
                     public ::testing::WithParamInterface<RefusedTextCase> {};

TEST_P(RefusedTexts, NameTheFieldAndWhereTheTextStops) {
  const RefusedTextCase& c = GetParam();
  c.store(line_);
  // Set beforehand to show that a refused record leaves the caller's string alone, with no
  // half-built text in it.
  std::string record = "unchanged";
  UnwritableText refusal;
  EXPECT_FALSE(LineRecordText(line_, header_, c.lookup, windows_1252_, record, refusal));
  EXPECT_EQ(record, "unchanged");
  EXPECT_EQ(refusal.field, c.field);
  EXPECT_EQ(refusal.offset, c.offset);
}

// "Snowman " is eight bytes, so the character that windows-1252 lacks starts at offset 8. In
// "ab\xFF" the third byte can never occur in UTF-8, so the text stops at 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedTexts,
    ::testing::Values(RefusedTextCase{"StoredText",
                                      [](line00201odbc& l) { l.Descr = "Snowman \xE2\x98\x83"; },
                                      Plain(), "Descr", 8},
                      RefusedTextCase{"FirstOfTwo",
                                      [](line00201odbc& l) {
                                        l.Scan = "\xCE\xA9";
                                        // This text is just as unwritable as Scan, but Scan comes
                                        // earlier in the record and is the one reported.
                                        l.Ref3 = "\xCE\xA9";
                                      },
                                      Plain(), "Scan", 0},
                      RefusedTextCase{"StoredTextNotUtf8",
                                      [](line00201odbc& l) { l.Ref2 = "ab\xFF"; }, Plain(), "Ref2",
                                      2},
                      RefusedTextCase{"LookedUpText", [](line00201odbc&) {},
                                      [](int kind, std::int32_t) {
                                        // Only the item lookup gives a text that cannot be
                                        // written, and the refusal then names "item code" rather
                                        // than a column of the line.
                                        return std::string(kind == kLookupItem ? "\xCE\xA9" : "X");
                                      },
                                      "item code", 0}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

struct ThousandthsCase {
  std::int32_t stored;
  const char* written;
};

class ThousandthsTest : public ::testing::TestWithParam<ThousandthsCase> {};

TEST_P(ThousandthsTest, WrittenAsTheProductWithTwoDecimals) {
  std::string out;
  AppendThousandths(out, GetParam().stored);
  EXPECT_EQ(out, GetParam().written);
}

// The stored number is multiplied by 0.001 as a double and that product is rounded. For 1005 it
// lies just above 1.005 and gives 1.01, while dividing by 1000 would land just below and give
// 1.00. The sign takes one of the twelve places and stays even when the digits round to zero, as
// for -1.
INSTANTIATE_TEST_SUITE_P(Values, ThousandthsTest,
                         ::testing::Values(ThousandthsCase{0, "000000000.00"},
                                           ThousandthsCase{-1500, "-00000001.50"},
                                           ThousandthsCase{1005, "000000001.01"},  // not 1.00
                                           ThousandthsCase{1015, "000000001.02"},  // not 1.01
                                           ThousandthsCase{2675, "000000002.68"},  // not 2.67
                                           ThousandthsCase{999, "000000001.00"},
                                           ThousandthsCase{-1, "-00000000.00"},
                                           ThousandthsCase{12345, "000000012.35"},
                                           ThousandthsCase{2147483647, "002147483.65"},
                                           ThousandthsCase{-2147483647 - 1, "-02147483.65"}),
                         [](const auto& param_info) {
                           // GoogleTest allows no minus sign in a test name, so -1500 becomes
                           // "Minus1500".
                           const std::string stored = std::to_string(param_info.param.stored);
                           return stored[0] == '-' ? "Minus" + stored.substr(1) : stored;
                         });

// Every stored thousandths near the ties of rounding, and the extremes,
// as printf writes the product.
TEST(ThousandthsSweep, WrittenAsPrintfWritesTheProduct) {
  std::vector<std::int32_t> values;
  for (std::int32_t v = -3000; v <= 3000; ++v) values.push_back(v);
  // The loop stops before the largest value, because stepping past it would overflow; the table
  // above covers that value.
  for (std::int32_t v = 2147483647 - 2000; v != 2147483647; ++v) values.push_back(v);
  for (std::int32_t v = -2147483647 - 1; v != -2147483647 + 2000; ++v) values.push_back(v);
  // The step gives two centres, 1005 and 1000000942, each taken with 20 neighbours on both sides.
  // The next would be 2000000879, which is past the limit but still fits 32 bits.
  for (std::int32_t v = 1005; v < 2000000000 - 1000; v += 999999937) {
    for (std::int32_t d = -20; d <= 20; ++d) values.push_back(v + d);
  }
  for (const std::int32_t v : values) {
    char expected[64];
    std::snprintf(expected, sizeof expected, "%012.02f", static_cast<double>(v) * 0.001);
    std::string out;
    AppendThousandths(out, v);
    // ASSERT ends the sweep at the first mismatch instead of reporting thousands of them.
    ASSERT_EQ(out, expected) << "stored " << v;
  }
}

struct ZeroPaddedCase {
  const char* name;
  std::int32_t stored;
};

class ZeroPaddedNumber : public ::testing::TestWithParam<ZeroPaddedCase> {};

// The header's UniqueID, eight wide: sign first, never cut.
TEST_P(ZeroPaddedNumber, WrittenAsPrintfWritesIt) {
  OdbcDatabase db;
  header00201odbc header(db);
  header.UniqueID = GetParam().stored;
  FileEncoding utf8;
  std::string record;
  UnwritableText refusal;
  ASSERT_TRUE(HeaderRecordText(
      header, [](int, std::int32_t) { return std::string(); }, utf8, record, refusal));
  char expected[32];
  // snprintf returns the full length, which can exceed the minimum of eight: 123456789 takes nine
  // characters and the lowest value eleven. The comparison therefore uses that length rather than
  // a fixed eight.
  const int length =
      std::snprintf(expected, sizeof expected, "%0*ld", 8, static_cast<long>(GetParam().stored));
  EXPECT_EQ(record.substr(9, static_cast<std::size_t>(length)), expected);
  // The unset PO must follow directly as 20 blanks, which shows that no digit was added or lost
  // after the number.
  EXPECT_EQ(record.substr(9 + static_cast<std::size_t>(length), 20), std::string(20, ' '));
}

// -1234567 fills the eight places exactly with its sign, while -1 is padded between sign and digit
// to "-0000001".
INSTANTIATE_TEST_SUITE_P(Values, ZeroPaddedNumber,
                         ::testing::Values(ZeroPaddedCase{"Zero", 0},
                                           ZeroPaddedCase{"MinusOne", -1},
                                           ZeroPaddedCase{"EightDigits", 12345678},
                                           ZeroPaddedCase{"NineDigits", 123456789},
                                           ZeroPaddedCase{"MinusSevenDigits", -1234567},
                                           ZeroPaddedCase{"Lowest", -2147483647 - 1}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

struct DateCase {
  OptionalDateTime stored;
  const char* written;
};

class DateTimeTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateTimeTest, FourteenCharacters) {
  std::string out;
  AppendDateTime(out, GetParam().stored);
  EXPECT_EQ(out, GetParam().written);
}

// Widths are minimums: a month of -3 fills its two places, but a second of 123 takes three and
// makes the text 15 long. Half past two on 30 March 2025 falls in the hour that Central European
// clocks skip, so a conversion through local time could change it. A missing date gives 14 blanks.
INSTANTIATE_TEST_SUITE_P(
    Values, DateTimeTest,
    ::testing::Values(DateCase{DateTime{2024, 3, 5, 7, 8, 9}, "20240305070809"},
                      DateCase{DateTime{1999, 12, 31, 23, 59, 59}, "19991231235959"},
                      DateCase{DateTime{2025, 3, 30, 2, 30, 0}, "20250330023000"},  // as stored
                      DateCase{std::nullopt, "              "},
                      // fields beyond their widths, as printf writes them
                      DateCase{DateTime{12024, 3, 5, 7, 8, 9}, "120240305070809"},
                      DateCase{DateTime{2024, -3, 5, 7, 8, 9}, "2024-305070809"},
                      DateCase{DateTime{24, 3, 5, 7, 8, 123}, "002403050708123"}),
    [](const auto& param_info) {
      std::string name = param_info.param.stored ? "Written" + std::string(param_info.param.written)
                                                 : std::string("NoDate");
      // A minus sign is not allowed in a test name, so "2024-305070809" is named
      // "Written2024M305070809".
      std::replace(name.begin(), name.end(), '-', 'M');
      return name;
    });

}  // namespace
}  // namespace palvo
