#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "core/fields.h"
#include "receiving/store/transaction_tables.h"

// The fields of the three records of the receiving export file, in the order
// they are written after the record's tag. The record texts are built from
// these tables, and the description of the file for the business system is
// generated from them.
namespace palvo {

// What a stored number is looked up as.
enum LookupKind : int {
  kNoLookup = 0,
  kLookupVendor = 1,
  kLookupUser = 2,
  kLookupLocation = 3,
  kLookupItem = 4,
};

// How a field is written. A value longer than its width is written whole,
// never cut: the record then grows and every later field shifts.
enum class FieldForm : std::uint8_t {
  kZeroPadded,   // a number, zeros on the left ("%08ld"); a minus sign counts
  kLeftNumber,   // a number, left-aligned, blanks on the right ("%-12ld")
  kThousandths,  // stored thousandths times 0.001, two decimals, zeros on the left ("%012.02f")
  kDateTime,     // local time as YYYYMMDDHHMMSS; 14 blanks for no date
  kLeftText,     // a text, left-aligned, blanks on the right ("%-20s")
  kRightText,    // a text, right-aligned, blanks on the left ("%30s")
};

// A column of the record's header, where a line or detail record carries it.
struct HeaderColumn {
  std::int32_t header00201odbc::*member;
};

template <class Row>
using ExportValue =
    std::variant<std::int32_t Row::*, std::string Row::*, OptionalDateTime Row::*, HeaderColumn>;

template <class Row>
struct ExportField {
  // The column the value comes from (of the row, or of its header).
  const char* column;
  ExportValue<Row> value;
  FieldForm form;
  std::uint16_t width;
  // A text looked up by the number in `column`; `name` is then how notes
  // name the field (a stored text is named by its column).
  LookupKind lookup = kNoLookup;
  const char* name = nullptr;
};

// HDR, LIN and DET: the tag and the fields after it.
inline constexpr const char* kHeaderTag = "HDR";
inline constexpr const char* kLineTag = "LIN";
inline constexpr const char* kDetailTag = "DET";
std::span<const ExportField<header00201odbc>> HeaderFields();
std::span<const ExportField<line00201odbc>> LineFields();
std::span<const ExportField<detail00202odbc>> DetailFields();

}  // namespace palvo
