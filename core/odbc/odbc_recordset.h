#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/odbc/odbc_database.h"

// Base of the ODBC record classes: a snapshot over one SELECT whose result
// columns bind to the record's fields by position, in exchange order.
namespace palvo {

class OdbcRecordset : public Record {
 public:
  explicit OdbcRecordset(OdbcDatabase& database);
  ~OdbcRecordset() override;  // closes without throwing

  // Opens a complete SELECT with bound text parameters and stands on the
  // first row, if any. A statement text run again reuses its prepared
  // statement. The new-key query is run as the session's NativeSql gives it.
  // Throws DbError.
  void Open(const std::string& sql, const std::vector<std::string>& params = {});
  bool IsOpen() const;
  bool IsEOF() const;
  void MoveNext();  // throws DbError
  // The date columns of the current row that hold a value that is no date
  // and time (they read as no date); NULL is not among them.
  const std::vector<std::string>& UnreadDates() const { return unread_dates_; }
  void Close();  // throws DbError

  // Edit mode on the current row: remembers its values. CancelUpdate leaves
  // it without writing.
  void Edit();
  // Edit mode on the values the fields hold now, as if they were the row
  // fetched: for a row read earlier and put back with RestoreValues.
  void EditValues();
  void CancelUpdate();
  // A new row: every field cleared and no column null.
  void AddNew();
  // Leaves the named column out of the insert, so the database assigns it;
  // on an edited row the column is written as NULL.
  void SetFieldNull(const char* column);
  // Inserts the new row, or updates the edited row by its key (its value at
  // Edit) writing only the columns whose values differ from the row at Edit;
  // nothing changed runs no statement. Throws DbError, also without AddNew
  // or Edit, or for an edited row of a record without key column.
  void Update();

  // Inserts `rows`, each the values of every column in exchange order, in
  // as few statements as the engines' parameter limits allow, in order.
  // The column `assigned` is left to the database (the key). Throws DbError.
  void InsertRows(const std::vector<std::vector<FieldValue>>& rows, const char* assigned);

  // A row read earlier and the values it is to hold, in exchange order.
  struct RowChange {
    std::vector<FieldValue> before;
    std::vector<FieldValue> after;
  };
  // Updates each row by its key in `before`, writing the columns whose
  // values differ, as Update does; rows that change nothing run nothing.
  // Where the engine's form is parameter arrays (BlockChangesForm), the rows
  // that change the same columns go in one array, else each row has its own
  // statement. Throws DbError, also when the driver reports any row of an
  // array not written.
  void UpdateRows(const std::vector<RowChange>& changes);

 protected:
  // The table written by Update, by its bare name ("vendor").
  virtual const char* TableName() const = 0;
  // The key column of an edited row.
  virtual const char* KeyColumn() const { return "UniqueID"; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::vector<std::string> unread_dates_;
};

}  // namespace palvo
