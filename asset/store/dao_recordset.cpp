#include "asset/store/dao_recordset.h"

#include <string_view>

#include "asset/store/sqlite_error.h"
#include "core/date_time.h"
#include "core/odbc/dialect.h"
#include "core/text.h"

namespace palvo::asset {
namespace {

const IdentifierQuotes kQuotes{"[", "]"};

// Reads the current row into the fields; NULL reads as 0, empty or no date.
// A stored date that is no date and time reads as no date, and its column
// is listed in `unread_dates`.
class RowLoader : public FieldExchange {
 public:
  RowLoader(sqlite3_stmt* statement, const std::vector<int>& columns,
            std::vector<std::string>& unread_dates)
      : statement_(statement), columns_(columns), unread_dates_(unread_dates) {}

  void Long(const char*, std::int32_t& value) override {
    value = static_cast<std::int32_t>(sqlite3_column_int64(statement_, Next()));
  }
  void Short(const char*, std::int16_t& value) override {
    value = static_cast<std::int16_t>(sqlite3_column_int64(statement_, Next()));
  }
  // Read by its length, so that a text holding a NUL byte reads back whole.
  // Assigned in place: a field read row after row keeps its storage.
  void Text(const char*, std::string& value) override {
    const std::optional<std::string_view> text = ColumnText(Next());
    if (text) {
      value.assign(*text);
    } else {
      value.clear();
    }
  }
  void Date(const char* name, OptionalDateTime& value) override {
    const std::optional<std::string_view> text = ColumnText(Next());
    value = text ? ParseDateTime(*text) : std::nullopt;
    if (text && !value) unread_dates_.emplace_back(BareColumnName(name));
  }

 private:
  int Next() { return columns_[index_++]; }
  // The engine's own copy of the column's text, valid until the next step.
  std::optional<std::string_view> ColumnText(int column) {
    const unsigned char* text = sqlite3_column_text(statement_, column);
    if (text == nullptr) return std::nullopt;
    int bytes = sqlite3_column_bytes(statement_, column);
    return std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
  }
  sqlite3_stmt* statement_;
  const std::vector<int>& columns_;
  std::vector<std::string>& unread_dates_;
  std::size_t index_ = 0;
};

// Binds a write statement's values in order: the current fields, NULL, or
// the key at edit. A date without value binds NULL.
class ValueBinder {
 public:
  ValueBinder(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement) {}

  void Bind(int param, ColumnKind kind, const FieldValue& value) {
    switch (kind) {
      case ColumnKind::kLong:
      case ColumnKind::kShort:
        Check(sqlite3_bind_int64(statement_, param, std::get<std::int64_t>(value)));
        break;
      case ColumnKind::kText: {
        const std::string& text = std::get<std::string>(value);
        Check(sqlite3_bind_text(statement_, param, text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT));
        break;
      }
      case ColumnKind::kDateTime: {
        const OptionalDateTime& date = std::get<OptionalDateTime>(value);
        if (!date) return;  // unbound parameters are NULL
        std::string text = FormatDateTime(*date);
        Check(sqlite3_bind_text(statement_, param, text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT));
        break;
      }
    }
  }

 private:
  void Check(int rc) {
    if (rc != SQLITE_OK) throw ConnectionError(db_);
  }
  sqlite3* db_;
  sqlite3_stmt* statement_;
};

}  // namespace

DaoRecordset::~DaoRecordset() {
  if (statement_ != nullptr) sqlite3_reset(statement_);
}

void DaoRecordset::Open(const std::string& sql, const std::vector<std::string>& params) {
  Close();
  sqlite3* db = database_.Handle();
  sqlite3_stmt* statement = queries_.Get(db, NativeSql(Engine::kSQLite, sql));
  for (std::size_t i = 0; i < params.size(); ++i) {
    const std::string& param = params[i];
    if (sqlite3_bind_text(statement, static_cast<int>(i + 1), param.data(),
                          static_cast<int>(param.size()), SQLITE_TRANSIENT) != SQLITE_OK) {
      throw ConnectionError(db);
    }
  }
  std::vector<int> columns;
  int count = sqlite3_column_count(statement);
  for (const ColumnInfo& column : ListColumns(*this)) {
    std::string_view name = BareColumnName(column.name);
    int found = -1;
    for (int i = 0; i < count && found < 0; ++i) {
      const char* result_name = sqlite3_column_name(statement, i);
      if (result_name != nullptr && EqualsIgnoringCase(result_name, name)) found = i;
    }
    if (found < 0) {
      throw LayerError(SQLITE_ERROR, "the query has no column named " + std::string(name));
    }
    columns.push_back(found);
  }
  result_columns_ = std::move(columns);
  statement_ = statement;
  mode_ = Mode::kNone;
  Fetch();
}

void DaoRecordset::Fetch() {
  int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) {
    eof_ = false;
    unread_dates_.clear();
    RowLoader loader(statement_, result_columns_, unread_dates_);
    try {
      DoFieldExchange(loader);
    } catch (...) {
      Close();
      throw;
    }
    return;
  }
  eof_ = true;
  if (rc != SQLITE_DONE) {
    SqliteError error = ConnectionError(database_.Handle());
    Close();
    throw error;
  }
}

void DaoRecordset::MoveNext() {
  if (statement_ == nullptr || eof_) throw LayerError(SQLITE_MISUSE, "no current row");
  mode_ = Mode::kNone;
  Fetch();
}

void DaoRecordset::Close() {
  if (statement_ != nullptr) sqlite3_reset(statement_);  // its error was thrown at the step
  statement_ = nullptr;
  eof_ = true;
  mode_ = Mode::kNone;
}

void DaoRecordset::AddNew() {
  if (statement_ == nullptr) throw LayerError(SQLITE_MISUSE, "the record object is not open");
  ClearValues(*this);
  null_columns_.Clear();
  mode_ = Mode::kAddNew;
}

void DaoRecordset::Edit() {
  if (statement_ == nullptr || eof_) throw LayerError(SQLITE_MISUSE, "no current row");
  before_edit_ = CaptureValues(*this);
  std::optional<std::size_t> key = FindColumn(ListColumns(*this), KeyColumn());
  if (!key || !std::holds_alternative<std::int64_t>(before_edit_[*key])) {
    throw LayerError(SQLITE_MISUSE, std::string("no key column ") + KeyColumn());
  }
  edit_key_ = *key;
  null_columns_.Clear();
  mode_ = Mode::kEdit;
}

void DaoRecordset::SetFieldNull(const char* column) { null_columns_.Add(column); }

void DaoRecordset::Update() {
  const char* table = TableName();
  if (table == nullptr) throw LayerError(SQLITE_READONLY, "the query cannot be updated");
  std::vector<ColumnInfo> columns = ListColumns(*this);
  RowStatement statement;
  if (mode_ == Mode::kAddNew) {
    statement = InsertStatement(table, columns, null_columns_, kQuotes);
  } else if (mode_ == Mode::kEdit) {
    statement = UpdateStatement(table, columns, ChangedColumns(*this, before_edit_), null_columns_,
                                edit_key_, kQuotes);
  } else {
    throw LayerError(SQLITE_MISUSE, "Update without AddNew or Edit");
  }
  if (!statement.sql.empty()) Run(statement, columns);  // else nothing changed
  mode_ = Mode::kNone;
}

void DaoRecordset::Run(const RowStatement& row, const std::vector<ColumnInfo>& columns) {
  sqlite3_stmt* statement = database_.Prepare(row.sql);
  std::vector<FieldValue> values = CaptureValues(*this);
  ValueBinder binder(database_.Handle(), statement);
  int param = 0;
  for (const BoundValue& bound : row.values) {
    ++param;
    ColumnKind kind = columns[bound.column].kind;
    switch (bound.source) {
      case BoundValue::Source::kCurrent:
        binder.Bind(param, kind, values[bound.column]);
        break;
      case BoundValue::Source::kNull:
        break;  // unbound parameters are NULL
      case BoundValue::Source::kKeyAtEdit:
        binder.Bind(param, kind, before_edit_[bound.column]);
        break;
    }
  }
  database_.Run(statement);
}

}  // namespace palvo::asset
