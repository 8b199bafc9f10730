#include "core/odbc/odbc_recordset.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

#include "core/date_time.h"
#include "core/fields.h"
#include "core/odbc/param_array.h"
#include "core/row_statement.h"

namespace palvo {
namespace {

constexpr std::size_t kMaxTextCharacters = 255;

// The first `count` characters of UTF-8 text.
std::string FirstCharacters(const char* text, std::size_t bytes, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t seen = 0; end < bytes; ++end) {
    bool starts_character = (static_cast<unsigned char>(text[end]) & 0xC0) != 0x80;
    if (starts_character && seen++ == count) break;
  }
  return std::string(text, end);
}

// One result column bound once per statement (SQLBindCol) into storage
// that stays put, so that a fetch fills the whole row in one call.
struct BoundColumn {
  ColumnKind kind = ColumnKind::kText;
  bool as_text = false;  // a date read as text
  SQLINTEGER number = 0;
  SQLSMALLINT small = 0;
  SQL_TIMESTAMP_STRUCT stamp{};
  // Room for 255 characters of four bytes; a longer value is cut.
  std::unique_ptr<char[]> text;
  SQLLEN indicator = 0;
};

constexpr SQLLEN kTextBufferBytes = kMaxTextCharacters * 4 + 1;

// Binds every exchange column of the record, by position, to `columns`.
void BindColumns(SQLHSTMT statement, const std::vector<ColumnInfo>& kinds, bool dates_as_text,
                 std::vector<BoundColumn>& columns) {
  columns.clear();
  columns.resize(kinds.size());
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    BoundColumn& c = columns[i];
    c.kind = kinds[i].kind;
    c.as_text = c.kind == ColumnKind::kDateTime && dates_as_text;
    const SQLUSMALLINT number = static_cast<SQLUSMALLINT>(i + 1);
    SQLRETURN rc = SQL_SUCCESS;
    if (c.kind == ColumnKind::kLong) {
      rc = SQLBindCol(statement, number, SQL_C_SLONG, &c.number, sizeof c.number, &c.indicator);
    } else if (c.kind == ColumnKind::kShort) {
      rc = SQLBindCol(statement, number, SQL_C_SSHORT, &c.small, sizeof c.small, &c.indicator);
    } else if (c.kind == ColumnKind::kDateTime && !c.as_text) {
      rc = SQLBindCol(statement, number, SQL_C_TYPE_TIMESTAMP, &c.stamp, sizeof c.stamp,
                      &c.indicator);
    } else {
      c.text = std::make_unique<char[]>(kTextBufferBytes);
      rc = SQLBindCol(statement, number, SQL_C_CHAR, c.text.get(), kTextBufferBytes, &c.indicator);
    }
    CheckOdbc(rc, SQL_HANDLE_STMT, statement);
  }
}

// Reads the fetched row from its bound columns, in exchange order. NULL
// reads as 0, as empty text and as no date.
class RowReader : public FieldExchange {
 public:
  RowReader(const std::vector<BoundColumn>& columns, std::vector<std::string>& unread_dates)
      : columns_(columns), unread_dates_(unread_dates) {}

  void Long(const char*, std::int32_t& value) override {
    const BoundColumn& c = Next();
    value = IsNull(c) ? 0 : c.number;
  }
  void Short(const char*, std::int16_t& value) override {
    const BoundColumn& c = Next();
    value = IsNull(c) ? 0 : c.small;
  }
  void Text(const char*, std::string& value) override { ReadText(Next(), value); }
  void Date(const char* name, OptionalDateTime& value) override {
    const BoundColumn& c = Next();
    if (c.as_text) {
      std::string text;
      ReadText(c, text);
      value = ParseDateTime(text);  // NULL and text that is no date: no date
      if (!IsNull(c) && !value) unread_dates_.emplace_back(BareColumnName(name));
      return;
    }
    if (IsNull(c)) {
      value.reset();
      return;
    }
    // The fraction (nanoseconds) is dropped: dates are kept to the second.
    // A stored day that the calendar has not (a zero date) is no date.
    const SQL_TIMESTAMP_STRUCT& t = c.stamp;
    value = DateTime{t.year, t.month, t.day, t.hour, t.minute, t.second};
    if (!IsDateTime(*value)) {
      value.reset();
      unread_dates_.emplace_back(BareColumnName(name));
    }
  }

 private:
  static bool IsNull(const BoundColumn& c) { return c.indicator == SQL_NULL_DATA; }
  static void ReadText(const BoundColumn& c, std::string& value) {
    if (IsNull(c)) {
      value.clear();
      return;
    }
    std::size_t bytes = c.indicator == SQL_NO_TOTAL || c.indicator >= kTextBufferBytes
                            ? kTextBufferBytes - 1
                            : static_cast<std::size_t>(c.indicator);
    value = FirstCharacters(c.text.get(), bytes, kMaxTextCharacters);
  }
  const BoundColumn& Next() { return columns_.at(index_++); }

  const std::vector<BoundColumn>& columns_;
  std::vector<std::string>& unread_dates_;
  std::size_t index_ = 0;
};

// One bound parameter and the storage the driver reads at execution.
struct Param {
  ColumnKind kind = ColumnKind::kText;
  std::string text;
  SQLINTEGER number = 0;
  SQLSMALLINT small = 0;
  SQLLEN indicator = 0;
};

Param TextParam(std::string text) {
  Param param;
  param.text = std::move(text);
  param.indicator = static_cast<SQLLEN>(param.text.size());
  return param;
}

Param ValueParam(ColumnKind kind, const FieldValue& value, bool is_null) {
  Param param;
  if (kind == ColumnKind::kText) {
    param = TextParam(std::get<std::string>(value));
  } else if (kind == ColumnKind::kDateTime) {
    const OptionalDateTime& date = std::get<OptionalDateTime>(value);
    param = date ? TextParam(FormatDateTime(*date)) : Param{};
    if (!date) is_null = true;
  } else {
    std::int64_t number = std::get<std::int64_t>(value);
    param.number = static_cast<SQLINTEGER>(number);
    param.small = static_cast<SQLSMALLINT>(number);
  }
  param.kind = kind;
  if (is_null) param.indicator = SQL_NULL_DATA;
  return param;
}

// Binds with explicit types and sizes; drivers' own parameter descriptions
// are not relied upon.
void BindParams(SQLHSTMT statement, std::vector<Param>& params) {
  CheckOdbc(SQLFreeStmt(statement, SQL_RESET_PARAMS), SQL_HANDLE_STMT, statement);
  for (std::size_t i = 0; i < params.size(); ++i) {
    Param& p = params[i];
    SQLUSMALLINT number = static_cast<SQLUSMALLINT>(i + 1);
    SQLRETURN rc = SQL_SUCCESS;
    switch (p.kind) {
      case ColumnKind::kLong:
        rc = SQLBindParameter(statement, number, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 10, 0,
                              &p.number, 0, &p.indicator);
        break;
      case ColumnKind::kShort:
        rc = SQLBindParameter(statement, number, SQL_PARAM_INPUT, SQL_C_SSHORT, SQL_SMALLINT, 5, 0,
                              &p.small, 0, &p.indicator);
        break;
      case ColumnKind::kText:
        // Bound once for every later execution: sized to the buffer's room.
        rc = SQLBindParameter(statement, number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                              std::max<SQLULEN>(1, p.text.capacity()), 0, p.text.data(),
                              static_cast<SQLLEN>(p.text.capacity()), &p.indicator);
        break;
      case ColumnKind::kDateTime:
        // "YYYY-MM-DD HH:MM:SS", the ODBC timestamp literal the driver converts.
        rc = SQLBindParameter(statement, number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_TYPE_TIMESTAMP,
                              19, 0, p.text.data(), static_cast<SQLLEN>(p.text.capacity()),
                              &p.indicator);
        break;
    }
    CheckOdbc(rc, SQL_HANDLE_STMT, statement);
  }
}

// Texts keep at least this much room, so that most later values fit the
// buffers bound before and the statement runs again without binding anew. A
// statement of many parameters (a list of codes, a multi-row insert) keeps
// less, for the sake of memory; codes and names are short.
constexpr std::size_t kParamRoom = 256;
constexpr std::size_t kBulkParamRoom = 64;
constexpr std::size_t kRoomyParams = 64;

// Moves the values of `next` into the bound `params` when they fit the
// buffers bound before; false when the parameters must be bound anew.
bool ReuseParams(std::vector<Param>& params, std::vector<Param>& next) {
  if (params.size() != next.size()) return false;
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (params[i].kind != next[i].kind || next[i].text.size() > params[i].text.capacity()) {
      return false;
    }
  }
  for (std::size_t i = 0; i < params.size(); ++i) {
    Param& p = params[i];
    p.text.assign(next[i].text);  // within its room: the buffer stays where it was bound
    p.number = next[i].number;
    p.small = next[i].small;
    p.indicator = next[i].indicator;
  }
  return true;
}

DbError Misuse(const std::string& text) { return DbError(SQL_ERROR, text); }

// One parameter's values for each of `values`, as ValueParam reads them.
ArrayColumn ArrayOf(ColumnKind kind, const std::vector<const std::vector<FieldValue>*>& values,
                    std::size_t column) {
  ArrayColumn array;
  array.kind = kind;
  for (const std::vector<FieldValue>* row : values) {
    const FieldValue& value = (*row)[column];
    if (kind == ColumnKind::kText) {
      array.texts.push_back(std::get<std::string>(value));
    } else if (kind == ColumnKind::kDateTime) {
      const OptionalDateTime& date = std::get<OptionalDateTime>(value);
      array.texts.push_back(date ? FormatDateTime(*date) : std::string());
      array.nulls.push_back(!date);
    } else {
      array.numbers.push_back(static_cast<std::int32_t>(std::get<std::int64_t>(value)));
    }
  }
  return array;
}

}  // namespace

struct OdbcRecordset::Impl final : StatementHolder {
  explicit Impl(OdbcDatabase& db) : database(&db) { db.AddHolder(this); }
  ~Impl() {
    if (database != nullptr) database->RemoveHolder(this);
  }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  enum class Mode { kNone, kEdit, kAdd };

  void FreeStatements() noexcept override {
    statements.clear();
    array_statements.clear();
    current_statement = nullptr;
    current = SQL_NULL_HANDLE;
    eof = true;
  }
  void SessionGone() noexcept override {
    FreeStatements();
    database = nullptr;
  }

  OdbcDatabase& Database() const {
    if (database == nullptr) throw Misuse("The recordset's database session no longer exists");
    return *database;
  }

  // A statement prepared once per session, with what is bound to it.
  struct Statement {
    OdbcHandle handle;
    std::vector<Param> params;  // bound; kept while the statement lives
    bool params_bound = false;
    std::vector<BoundColumn> columns;
    bool columns_bound = false;
    int timeout = -1;  // the query time-out set on the handle
  };

  // The statement for `sql` among `prepared`, prepared once per session.
  Statement& Prepared(std::unordered_map<std::string, Statement>& prepared,
                      const std::string& sql) {
    if (auto found = prepared.find(sql); found != prepared.end()) return found->second;
    OdbcHandle handle = Database().NewStatement();
    std::string text = sql;
    CheckOdbc(SQLPrepare(handle.get(), reinterpret_cast<SQLCHAR*>(text.data()),
                         static_cast<SQLINTEGER>(text.size())),
              SQL_HANDLE_STMT, handle.get());
    Statement statement;
    statement.handle = std::move(handle);
    statement.timeout = Database().QueryTimeout();  // set by NewStatement
    return prepared.emplace(sql, std::move(statement)).first->second;
  }

  // Runs a prepared statement with `next` as its parameters. They are bound
  // once and refilled in place while they fit; the time-out is set again
  // only when the session's has changed.
  Statement& Execute(const std::string& sql, std::vector<Param> next) {
    Statement& statement = Prepared(statements, sql);
    SQLHSTMT handle = statement.handle.get();
    if (!statement.params_bound || !ReuseParams(statement.params, next)) {
      statement.params_bound = false;
      // A buffer bound before keeps its room, so that a column's buffer
      // soon holds its longest value and the binding stays.
      const std::size_t room = next.size() <= kRoomyParams ? kParamRoom : kBulkParamRoom;
      for (std::size_t i = 0; i < next.size(); ++i) {
        Param& p = next[i];
        if (p.kind != ColumnKind::kText && p.kind != ColumnKind::kDateTime) continue;
        const std::size_t kept =
            i < statement.params.size() ? statement.params[i].text.capacity() : 0;
        p.text.reserve(std::max({room, kept, p.text.size()}));
      }
      statement.params = std::move(next);
      BindParams(handle, statement.params);
      statement.params_bound = true;
    }
    if (const int timeout = Database().QueryTimeout(); timeout != statement.timeout) {
      SetStatementTimeout(handle, timeout);
      statement.timeout = timeout;
    }
    CheckOdbc(SQLExecute(handle), SQL_HANDLE_STMT, handle);
    return statement;
  }

  // Runs `sql` once for every row of `columns`, on a statement of its own:
  // the single-row statements of the same text keep their bindings.
  void ExecuteArray(const std::string& sql, const std::vector<ArrayColumn>& columns,
                    std::size_t rows) {
    Statement& statement = Prepared(array_statements, sql);
    SQLHSTMT handle = statement.handle.get();
    if (const int timeout = Database().QueryTimeout(); timeout != statement.timeout) {
      SetStatementTimeout(handle, timeout);
      statement.timeout = timeout;
    }
    palvo::ExecuteArray(handle, columns, rows);
  }

  bool WritesArrays() const {
    return BlockChangesForm(Database().engine()) == BlockChanges::kParamArrays;
  }

  IdentifierQuotes Quotes() const { return Database().GeneratedQuotes(); }

  OdbcDatabase* database;  // null once the session object is gone
  // By text, hashed: no statement text is compared along a tree.
  std::unordered_map<std::string, Statement> statements;
  std::unordered_map<std::string, Statement> array_statements;  // run with parameter arrays
  Statement* current_statement = nullptr;
  SQLHSTMT current = SQL_NULL_HANDLE;  // the open cursor, one of `statements`
  bool eof = true;
  Mode mode = Mode::kNone;
  std::vector<FieldValue> before;  // the row at Edit
  std::optional<std::size_t> key;  // the key column, found at Edit
  NullColumns null_columns;
};

OdbcRecordset::OdbcRecordset(OdbcDatabase& database) : impl_(std::make_unique<Impl>(database)) {}

// Freeing the statement handles closes any open cursor.
OdbcRecordset::~OdbcRecordset() = default;

void OdbcRecordset::Open(const std::string& sql, const std::vector<std::string>& params) {
  if (IsOpen()) Close();
  impl_->mode = Impl::Mode::kNone;
  std::vector<Param> bound;
  for (const std::string& param : params) bound.push_back(TextParam(param));
  Impl::Statement& statement = impl_->Execute(impl_->Database().NativeSql(sql), std::move(bound));
  impl_->current_statement = &statement;
  impl_->current = statement.handle.get();
  impl_->eof = false;
  MoveNext();
}

bool OdbcRecordset::IsOpen() const { return impl_->current != SQL_NULL_HANDLE; }

bool OdbcRecordset::IsEOF() const { return !IsOpen() || impl_->eof; }

void OdbcRecordset::MoveNext() {
  if (IsEOF()) throw Misuse("No current row: the recordset is closed or past its last row");
  SQLHSTMT statement = impl_->current;
  Impl::Statement& prepared = *impl_->current_statement;
  if (!prepared.columns_bound) {
    // The SQLite driver misreads some of the engine's own date forms ("HH:MM"
    // without seconds); its dates are read as text by the store's own rule.
    BindColumns(statement, ListColumns(*this), ReadsDatesAsText(impl_->Database().engine()),
                prepared.columns);
    prepared.columns_bound = true;
  }
  SQLRETURN rc = SQLFetch(statement);
  if (rc == SQL_NO_DATA) {
    impl_->eof = true;
    return;
  }
  CheckOdbc(rc, SQL_HANDLE_STMT, statement);
  unread_dates_.clear();
  RowReader reader(prepared.columns, unread_dates_);
  DoFieldExchange(reader);
}

void OdbcRecordset::Close() {
  impl_->mode = Impl::Mode::kNone;
  if (!IsOpen()) return;
  SQLHSTMT statement = std::exchange(impl_->current, SQLHSTMT{});
  impl_->current_statement = nullptr;
  impl_->eof = true;
  CheckOdbc(SQLFreeStmt(statement, SQL_CLOSE), SQL_HANDLE_STMT, statement);
}

void OdbcRecordset::Edit() {
  if (IsEOF()) throw Misuse("No current row to edit");
  EditValues();
}

void OdbcRecordset::EditValues() {
  impl_->before = CaptureValues(*this);
  impl_->key.reset();
  if (const char* key = KeyColumn()) impl_->key = FindColumn(ListColumns(*this), key);
  impl_->null_columns.Clear();
  impl_->mode = Impl::Mode::kEdit;
}

void OdbcRecordset::CancelUpdate() {
  impl_->mode = Impl::Mode::kNone;
  impl_->null_columns.Clear();
}

void OdbcRecordset::AddNew() {
  ClearValues(*this);
  impl_->null_columns.Clear();
  impl_->mode = Impl::Mode::kAdd;
}

void OdbcRecordset::SetFieldNull(const char* column) { impl_->null_columns.Add(column); }

void OdbcRecordset::Update() {
  std::vector<ColumnInfo> columns = ListColumns(*this);
  RowStatement statement;
  if (impl_->mode == Impl::Mode::kAdd) {
    if (KeyColumn() != nullptr) impl_->Database().CatchUpKeys(TableName(), KeyColumn());
    statement = InsertStatement(TableName(), columns, impl_->null_columns, impl_->Quotes());
  } else if (impl_->mode == Impl::Mode::kEdit) {
    const char* key = KeyColumn();
    if (key == nullptr)
      throw Misuse(std::string("Table ") + TableName() + " has no key to update by");
    if (!impl_->key) throw Misuse(std::string("Key column ") + key + " is not among the columns");
    statement = UpdateStatement(TableName(), columns, ChangedColumns(*this, impl_->before),
                                impl_->null_columns, *impl_->key, impl_->Quotes());
  } else {
    throw Misuse("Update without AddNew or Edit");
  }
  if (statement.sql.empty()) {
    CancelUpdate();  // nothing changed: nothing to write
    return;
  }

  std::vector<FieldValue> values = CaptureValues(*this);
  std::vector<Param> params;
  for (const BoundValue& bound : statement.values) {
    ColumnKind kind = columns[bound.column].kind;
    switch (bound.source) {
      case BoundValue::Source::kCurrent:
        params.push_back(ValueParam(kind, values[bound.column], false));
        break;
      case BoundValue::Source::kNull:
        params.push_back(ValueParam(kind, values[bound.column], true));
        break;
      case BoundValue::Source::kKeyAtEdit:
        params.push_back(ValueParam(kind, impl_->before[bound.column], false));
        break;
    }
  }
  impl_->Execute(statement.sql, std::move(params));
  impl_->Database().CommitIfNoTransaction();
  CancelUpdate();
}

// Parameters in one statement at most: within what every engine takes
// (SQL Server: 2,100), and the row counts of a statement powers of two or
// the full count, so that a pass prepares few distinct texts.
constexpr std::size_t kMaxInsertParams = 1000;
// Rows in one parameter array at most: a block's, well within the server's
// packet size.
constexpr std::size_t kMaxArrayRows = 1000;

void OdbcRecordset::InsertRows(const std::vector<std::vector<FieldValue>>& rows,
                               const char* assigned) {
  if (rows.empty()) return;
  if (assigned != nullptr) impl_->Database().CatchUpKeys(TableName(), assigned);
  std::vector<ColumnInfo> columns = ListColumns(*this);
  NullColumns null;
  null.Add(assigned);
  const RowStatement one_row = InsertStatement(TableName(), columns, null, impl_->Quotes());
  const std::size_t full = std::max<std::size_t>(1, kMaxInsertParams / one_row.values.size());
  for (std::size_t done = 0; done < rows.size();) {
    std::size_t count = std::min(full, rows.size() - done);
    if (count < full) count = std::bit_floor(count);
    std::vector<Param> params;
    params.reserve(count * one_row.values.size());
    for (std::size_t r = done; r < done + count; ++r) {
      for (const BoundValue& bound : one_row.values) {
        params.push_back(ValueParam(columns[bound.column].kind, rows[r][bound.column], false));
      }
    }
    impl_->Execute(MultiRowInsert(one_row, count), std::move(params));
    done += count;
  }
  impl_->Database().CommitIfNoTransaction();
}

void OdbcRecordset::UpdateRows(const std::vector<RowChange>& changes) {
  const std::vector<ColumnInfo> columns = ListColumns(*this);
  const char* key_name = KeyColumn();
  const std::optional<std::size_t> key =
      key_name == nullptr ? std::nullopt : FindColumn(columns, key_name);
  if (!key) throw Misuse(std::string("Table ") + TableName() + " has no key to update by");
  // The rows by the columns they change, in the order first seen.
  std::vector<std::pair<std::vector<std::size_t>, std::vector<const RowChange*>>> groups;
  for (const RowChange& change : changes) {
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < change.after.size(); ++i) {
      if (i >= change.before.size() || change.after[i] != change.before[i]) changed.push_back(i);
    }
    if (changed.empty()) continue;
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&](const auto& g) { return g.first == changed; });
    if (group == groups.end() || !impl_->WritesArrays()) {
      groups.emplace_back(std::move(changed), std::vector<const RowChange*>{});
      group = groups.end() - 1;
    }
    group->second.push_back(&change);
  }
  for (const auto& [changed, rows] : groups) {
    const RowStatement statement =
        UpdateStatement(TableName(), columns, changed, NullColumns{}, *key, impl_->Quotes());
    if (!impl_->WritesArrays()) {
      const RowChange& change = *rows.front();
      std::vector<Param> params;
      for (const BoundValue& bound : statement.values) {
        const std::vector<FieldValue>& values =
            bound.source == BoundValue::Source::kKeyAtEdit ? change.before : change.after;
        params.push_back(ValueParam(columns[bound.column].kind, values[bound.column], false));
      }
      impl_->Execute(statement.sql, std::move(params));
      continue;
    }
    for (std::size_t done = 0; done < rows.size(); done += kMaxArrayRows) {
      const std::size_t count = std::min(kMaxArrayRows, rows.size() - done);
      std::vector<const std::vector<FieldValue>*> before;
      std::vector<const std::vector<FieldValue>*> after;
      for (std::size_t r = done; r < done + count; ++r) {
        before.push_back(&rows[r]->before);
        after.push_back(&rows[r]->after);
      }
      std::vector<ArrayColumn> arrays;
      for (const BoundValue& bound : statement.values) {
        arrays.push_back(ArrayOf(columns[bound.column].kind,
                                 bound.source == BoundValue::Source::kKeyAtEdit ? before : after,
                                 bound.column));
      }
      impl_->ExecuteArray(statement.sql, arrays, count);
    }
  }
  impl_->Database().CommitIfNoTransaction();
}

}  // namespace palvo
