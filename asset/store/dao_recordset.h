#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "asset/store/sqlite_database.h"
#include "asset/store/statement_cache.h"
#include "core/fields.h"
#include "core/row_statement.h"

// Base of the asset record classes: a dynaset over one SELECT on the asset
// data store. Result columns bind to the record's fields by name (brackets
// dropped, letter case ignored), in exchange order. Every failure throws
// SqliteError.
namespace palvo::asset {

class DaoRecordset : public Record {
 public:
  explicit DaoRecordset(SqliteDatabase& database) : database_(database) {}
  ~DaoRecordset() override;  // closes without throwing
  DaoRecordset(const DaoRecordset&) = delete;
  DaoRecordset& operator=(const DaoRecordset&) = delete;

  // Runs the query with its text parameters bound in order and stands on the
  // first row, if any. A text run again reuses its prepared statement.
  void Open(const std::string& sql, const std::vector<std::string>& params = {});
  bool IsOpen() const { return statement_ != nullptr; }
  bool IsEOF() const { return eof_; }
  void MoveNext();
  void Close();
  // The date columns of the current row whose stored value is not a date
  // and time: they read as no date.
  const std::vector<std::string>& UnreadDates() const { return unread_dates_; }

  // A new row: every field cleared (numbers 0, texts empty, no dates).
  void AddNew();
  // Edit mode on the current row: remembers its values and its key.
  void Edit();
  // The named column ("[UniqueID]") is left out of the new row, so that the
  // engine assigns it; in edit mode it is written as NULL.
  void SetFieldNull(const char* column);
  // Inserts the new row, or writes the columns of the edited row whose
  // values changed since Edit, found by its key.
  void Update();

 protected:
  // The table Update writes, or nullptr for a query-only class.
  virtual const char* TableName() const { return nullptr; }
  virtual const char* KeyColumn() const { return "[UniqueID]"; }

 private:
  enum class Mode { kNone, kAddNew, kEdit };

  void Fetch();
  // Binds the statement's values and runs it.
  void Run(const RowStatement& row, const std::vector<ColumnInfo>& columns);

  SqliteDatabase& database_;
  StatementCache queries_{16};
  sqlite3_stmt* statement_ = nullptr;
  bool eof_ = true;
  std::vector<int> result_columns_;  // per exchange column: its result index
  std::vector<std::string> unread_dates_;
  Mode mode_ = Mode::kNone;
  std::vector<FieldValue> before_edit_;
  std::size_t edit_key_ = 0;  // the key column
  NullColumns null_columns_;
};

}  // namespace palvo::asset
