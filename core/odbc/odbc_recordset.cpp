#include "core/odbc/odbc_recordset.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "core/date_time.h"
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

// Reads the current row's columns by position, in exchange order. NULL reads
// as 0, as empty text and as no date.
class RowReader : public FieldExchange {
 public:
  RowReader(SQLHSTMT statement, bool dates_as_text)
      : statement_(statement), dates_as_text_(dates_as_text) {}

  void Long(const char*, std::int32_t& value) override {
    SQLINTEGER number = 0;
    value = Get(SQL_C_SLONG, &number, sizeof number) ? number : 0;
  }
  void Short(const char*, std::int16_t& value) override {
    SQLSMALLINT number = 0;
    value = Get(SQL_C_SSHORT, &number, sizeof number) ? number : 0;
  }
  void Text(const char*, std::string& value) override {
    // Room for 255 characters of four bytes; a longer value is cut.
    char buffer[kMaxTextCharacters * 4 + 1];
    SQLLEN length = 0;
    if (!Get(SQL_C_CHAR, buffer, sizeof buffer, &length)) {
      value.clear();
      return;
    }
    std::size_t bytes = length == SQL_NO_TOTAL || length >= static_cast<SQLLEN>(sizeof buffer)
                            ? sizeof buffer - 1
                            : static_cast<std::size_t>(length);
    value = FirstCharacters(buffer, bytes, kMaxTextCharacters);
  }
  void Date(const char* name, OptionalDateTime& value) override {
    if (dates_as_text_) {
      std::string text;
      Text(name, text);
      value = ParseDateTime(text);  // NULL and text that is no date: no date
      return;
    }
    SQL_TIMESTAMP_STRUCT stamp{};
    if (!Get(SQL_C_TYPE_TIMESTAMP, &stamp, sizeof stamp)) {
      value.reset();
      return;
    }
    // The fraction (nanoseconds) is dropped: dates are kept to the second.
    value = DateTime{stamp.year, stamp.month, stamp.day, stamp.hour, stamp.minute, stamp.second};
  }

 private:
  // False when the column is NULL.
  bool Get(SQLSMALLINT c_type, SQLPOINTER buffer, SQLLEN size, SQLLEN* length = nullptr) {
    SQLLEN indicator = 0;
    SQLRETURN rc = SQLGetData(statement_, ++column_, c_type, buffer, size, &indicator);
    CheckOdbc(rc, SQL_HANDLE_STMT, statement_);
    if (length != nullptr) *length = indicator;
    return rc != SQL_NO_DATA && indicator != SQL_NULL_DATA;
  }

  SQLHSTMT statement_;
  bool dates_as_text_;
  SQLUSMALLINT column_ = 0;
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
        rc = SQLBindParameter(statement, number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                              std::max<SQLULEN>(1, p.text.size()), 0, p.text.data(),
                              static_cast<SQLLEN>(p.text.size()), &p.indicator);
        break;
      case ColumnKind::kDateTime:
        // "YYYY-MM-DD HH:MM:SS", the ODBC timestamp literal the driver converts.
        rc =
            SQLBindParameter(statement, number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_TYPE_TIMESTAMP, 19,
                             0, p.text.data(), static_cast<SQLLEN>(p.text.size()), &p.indicator);
        break;
    }
    CheckOdbc(rc, SQL_HANDLE_STMT, statement);
  }
}

DbError Misuse(const std::string& text) { return DbError(SQL_ERROR, text); }

}  // namespace

struct OdbcRecordset::Impl : StatementHolder {
  explicit Impl(OdbcDatabase& db) : database(&db) { db.AddHolder(this); }
  ~Impl() {
    if (database != nullptr) database->RemoveHolder(this);
  }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  enum class Mode { kNone, kEdit, kAdd };

  void FreeStatements() noexcept override {
    statements.clear();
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

  // The prepared statement for `sql`, prepared once per session.
  SQLHSTMT Prepared(const std::string& sql) {
    if (auto found = statements.find(sql); found != statements.end()) return found->second.get();
    OdbcHandle handle = Database().NewStatement();
    std::string text = sql;
    CheckOdbc(SQLPrepare(handle.get(), reinterpret_cast<SQLCHAR*>(text.data()),
                         static_cast<SQLINTEGER>(text.size())),
              SQL_HANDLE_STMT, handle.get());
    SQLHSTMT statement = handle.get();
    statements.emplace(sql, std::move(handle));
    return statement;
  }

  // Runs a prepared statement with `params`, which stay alive meanwhile.
  SQLHSTMT Execute(const std::string& sql, std::vector<Param> bound) {
    SQLHSTMT statement = Prepared(sql);
    params = std::move(bound);
    BindParams(statement, params);
    SetStatementTimeout(statement, Database().QueryTimeout());
    CheckOdbc(SQLExecute(statement), SQL_HANDLE_STMT, statement);
    return statement;
  }

  IdentifierQuotes Quotes() const {
    const std::string& quote = Database().IdentifierQuote();
    return {quote, quote};
  }

  OdbcDatabase* database;  // null once the session object is gone
  std::map<std::string, OdbcHandle> statements;
  std::vector<Param> params;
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
  impl_->current = impl_->Execute(impl_->Database().NativeSql(sql), std::move(bound));
  impl_->eof = false;
  MoveNext();
}

bool OdbcRecordset::IsOpen() const { return impl_->current != SQL_NULL_HANDLE; }

bool OdbcRecordset::IsEOF() const { return !IsOpen() || impl_->eof; }

void OdbcRecordset::MoveNext() {
  if (IsEOF()) throw Misuse("No current row: the recordset is closed or past its last row");
  SQLHSTMT statement = impl_->current;
  SQLRETURN rc = SQLFetch(statement);
  if (rc == SQL_NO_DATA) {
    impl_->eof = true;
    return;
  }
  CheckOdbc(rc, SQL_HANDLE_STMT, statement);
  // The SQLite driver misreads some of the engine's own date forms ("HH:MM"
  // without seconds); its dates are read as text by the store's own rule.
  RowReader reader(statement, impl_->Database().DbmsName() == "SQLite");
  DoFieldExchange(reader);
}

void OdbcRecordset::Close() {
  impl_->mode = Impl::Mode::kNone;
  if (!IsOpen()) return;
  SQLHSTMT statement = std::exchange(impl_->current, SQLHSTMT{});
  impl_->eof = true;
  CheckOdbc(SQLFreeStmt(statement, SQL_CLOSE), SQL_HANDLE_STMT, statement);
}

void OdbcRecordset::Edit() {
  if (IsEOF()) throw Misuse("No current row to edit");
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

}  // namespace palvo
