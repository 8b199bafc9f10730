#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "receiving/import/import_layout.h"
#include "receiving/import/import_record.h"

// One column of a receiving import kind: where its value stands in a line of
// the import file, which member of the current record holds it, which member
// of the row receives it, and the rule by which the two meet.
namespace palvo {

enum class ColumnRule : std::uint8_t {
  // Written on add, compared and rewritten on update, as it is.
  kValue,
  // Like kValue; an empty text counts as a single blank on both sides.
  kBlankIfEmpty,
  // A real of the line kept as whole thousandths (see Thousandths).
  kThousandths,
  // Like kBlankIfEmpty; stored and compared as its first 250 bytes.
  kMessage,
  // Written when the row is added and never compared or rewritten: the
  // columns that find the row.
  kKeyOnAdd,
};

using RecordMember =
    std::variant<std::string ImportRecord::*, std::int32_t ImportRecord::*, double ImportRecord::*>;

template <class Row>
using RowMember = std::variant<std::monostate, std::string Row::*, std::int32_t Row::*>;

template <class Row>
struct ImportColumn {
  // The slot of the line that fills `record`; none for a value the import
  // sets itself (a looked-up key, the joined item key). The layout gives its
  // field and width; a slot the kind does not carry reads as absent.
  std::optional<Slot> slot;
  std::int16_t field = -1;  // -1: the kind does not carry the slot
  std::uint16_t width = 0;
  RecordMember record;
  RowMember<Row> row;  // none: kept by the record only (a lookup text)
  ColumnRule rule = ColumnRule::kValue;
};

}  // namespace palvo
