#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Columns of a record class, declared once in its DoFieldExchange and used by
// both database layers (ODBC and SQLite) for binding, inserting, comparing
// and writing only what changed.
namespace palvo {

// A date and time with whole seconds, as stored (no time zone).
struct DateTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  friend bool operator==(const DateTime&, const DateTime&) = default;
};
using OptionalDateTime = std::optional<DateTime>;  // nullopt: NULL, no date

enum class ColumnKind { kLong, kShort, kText, kDateTime };

// Visited once per column, in exchange order. Numbers read as 0, texts as
// empty and dates as nullopt when the column is NULL.
class FieldExchange {
 public:
  virtual ~FieldExchange() = default;
  virtual void Long(const char* name, std::int32_t& value) = 0;
  virtual void Short(const char* name, std::int16_t& value) = 0;
  virtual void Text(const char* name, std::string& value) = 0;
  virtual void Date(const char* name, OptionalDateTime& value) = 0;
  // A 32-bit int column: exchanged exactly like a long.
  void Int(const char* name, std::int32_t& value) { Long(name, value); }
};

// One column's value, taken out of a record for comparison.
using FieldValue = std::variant<std::int64_t, std::string, OptionalDateTime>;

struct ColumnInfo {
  std::string name;
  ColumnKind kind;
};

// Base of every record class: one row of a table or query.
class Record {
 public:
  virtual ~Record() = default;
  virtual void DoFieldExchange(FieldExchange& fx) = 0;
};

// The columns of a record in exchange order.
std::vector<ColumnInfo> ListColumns(Record& record);
// The current values of every column, in exchange order.
std::vector<FieldValue> CaptureValues(Record& record);
// Indexes (0-based, exchange order) of the columns whose values differ from
// `before` (as captured by CaptureValues).
std::vector<std::size_t> ChangedColumns(Record& record, const std::vector<FieldValue>& before);
// Sets every number to 0, every text to empty and every date to NULL.
void ClearValues(Record& record);
// Sets every column to its value in `values` (as captured by CaptureValues).
void RestoreValues(Record& record, const std::vector<FieldValue>& values);

// "[UniqueID]" names the column "UniqueID".
std::string_view BareColumnName(std::string_view name);

// The column named `name` (bare, without regard to case), if any.
std::optional<std::size_t> FindColumn(const std::vector<ColumnInfo>& columns,
                                      std::string_view name);

}  // namespace palvo
