#include "asset/store/dao_recordset.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>

#include "asset/store/date_text.h"
#include "asset/store/sqlite_error.h"

namespace palvo::asset {
namespace {

// "[UniqueID]" names the result column "UniqueID".
std::string BareName(const std::string& name) {
  if (name.size() >= 2 && name.front() == '[' && name.back() == ']') {
    return name.substr(1, name.size() - 2);
  }
  return name;
}

std::string Quoted(const std::string& name) { return "[" + BareName(name) + "]"; }

// Reads the current row into the fields; NULL reads as 0, empty or no date.
class RowLoader : public FieldExchange {
 public:
  RowLoader(sqlite3_stmt* statement, const std::vector<int>& columns)
      : statement_(statement), columns_(columns) {}

  void Long(const char*, std::int32_t& value) override {
    value = static_cast<std::int32_t>(sqlite3_column_int64(statement_, Next()));
  }
  void Short(const char*, std::int16_t& value) override {
    value = static_cast<std::int16_t>(sqlite3_column_int64(statement_, Next()));
  }
  void Text(const char*, std::string& value) override {
    const unsigned char* text = sqlite3_column_text(statement_, Next());
    value = text ? reinterpret_cast<const char*>(text) : "";
  }
  void Date(const char* name, OptionalDateTime& value) override {
    const unsigned char* text = sqlite3_column_text(statement_, Next());
    if (text == nullptr) {
      value.reset();
      return;
    }
    value = ParseDateText(reinterpret_cast<const char*>(text));
    if (!value) {
      throw LayerError(SQLITE_MISMATCH, std::string("not a date and time in column ") + name +
                                            ": " + reinterpret_cast<const char*>(text));
    }
  }

 private:
  int Next() { return columns_[index_++]; }
  sqlite3_stmt* statement_;
  const std::vector<int>& columns_;
  std::size_t index_ = 0;
};

// Binds the selected fields, in exchange order, to the statement's first
// parameters; a selected column named null binds NULL.
class ValueBinder : public FieldExchange {
 public:
  ValueBinder(sqlite3* db, sqlite3_stmt* statement, std::vector<bool> selected,
              std::vector<bool> null)
      : db_(db), statement_(statement), selected_(std::move(selected)), null_(std::move(null)) {}

  void Long(const char*, std::int32_t& value) override {
    if (int param = Next(); param > 0) Check(sqlite3_bind_int64(statement_, param, value));
  }
  void Short(const char*, std::int16_t& value) override {
    if (int param = Next(); param > 0) Check(sqlite3_bind_int64(statement_, param, value));
  }
  void Text(const char*, std::string& value) override {
    if (int param = Next(); param > 0) {
      Check(sqlite3_bind_text(statement_, param, value.data(), static_cast<int>(value.size()),
                              SQLITE_TRANSIENT));
    }
  }
  void Date(const char*, OptionalDateTime& value) override {
    if (int param = Next(); param > 0) {
      if (!value) return;  // unbound parameters are NULL
      std::string text = FormatDateText(*value);
      Check(sqlite3_bind_text(statement_, param, text.data(), static_cast<int>(text.size()),
                              SQLITE_TRANSIENT));
    }
  }
  int bound() const { return param_; }

 private:
  // The parameter number of the current column, 0 when it is not written,
  // or -1 when it is written as NULL.
  int Next() {
    std::size_t index = index_++;
    if (!selected_[index]) return 0;
    ++param_;
    return null_[index] ? -1 : param_;
  }
  void Check(int rc) {
    if (rc != SQLITE_OK) throw ConnectionError(db_);
  }
  sqlite3* db_;
  sqlite3_stmt* statement_;
  std::vector<bool> selected_;
  std::vector<bool> null_;
  std::size_t index_ = 0;
  int param_ = 0;
};

}  // namespace

DaoRecordset::~DaoRecordset() {
  if (statement_ != nullptr) sqlite3_reset(statement_);
}

void DaoRecordset::Open(const std::string& sql, const std::vector<std::string>& params) {
  Close();
  sqlite3* db = database_.Handle();
  sqlite3_stmt* statement = queries_.Get(db, SqliteDatabase::NativeSql(sql));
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
    std::string name = BareName(column.name);
    int found = -1;
    for (int i = 0; i < count && found < 0; ++i) {
      const char* result_name = sqlite3_column_name(statement, i);
      if (result_name != nullptr && strcasecmp(result_name, name.c_str()) == 0) found = i;
    }
    if (found < 0) {
      throw LayerError(SQLITE_ERROR, "the query has no column named " + name);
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
    RowLoader loader(statement_, result_columns_);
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
  null_columns_.clear();
  mode_ = Mode::kAddNew;
}

void DaoRecordset::Edit() {
  if (statement_ == nullptr || eof_) throw LayerError(SQLITE_MISUSE, "no current row");
  before_edit_ = CaptureValues(*this);
  std::vector<ColumnInfo> columns = ListColumns(*this);
  auto key = std::find_if(columns.begin(), columns.end(), [&](const ColumnInfo& c) {
    return strcasecmp(BareName(c.name).c_str(), BareName(KeyColumn()).c_str()) == 0;
  });
  if (key == columns.end() ||
      !std::holds_alternative<std::int64_t>(before_edit_[key - columns.begin()])) {
    throw LayerError(SQLITE_MISUSE, std::string("no key column ") + KeyColumn());
  }
  edit_key_ = std::get<std::int64_t>(before_edit_[key - columns.begin()]);
  null_columns_.clear();
  mode_ = Mode::kEdit;
}

void DaoRecordset::SetFieldNull(const char* column) { null_columns_.push_back(BareName(column)); }

bool DaoRecordset::IsNullColumn(const std::string& column) const {
  std::string name = BareName(column);
  return std::any_of(null_columns_.begin(), null_columns_.end(), [&](const std::string& n) {
    return strcasecmp(n.c_str(), name.c_str()) == 0;
  });
}

void DaoRecordset::Update() {
  const char* table = TableName();
  if (table == nullptr) throw LayerError(SQLITE_READONLY, "the query cannot be updated");
  if (mode_ == Mode::kAddNew) {
    Insert(table);
  } else if (mode_ == Mode::kEdit) {
    WriteChanges(table);
  } else {
    throw LayerError(SQLITE_MISUSE, "Update without AddNew or Edit");
  }
  mode_ = Mode::kNone;
}

void DaoRecordset::Insert(const char* table) {
  std::vector<ColumnInfo> columns = ListColumns(*this);
  std::vector<bool> selected(columns.size());
  std::string names;
  std::string marks;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (IsNullColumn(columns[i].name)) continue;
    selected[i] = true;
    names += (names.empty() ? "" : ", ") + Quoted(columns[i].name);
    marks += marks.empty() ? "?" : ", ?";
  }
  std::string sql = "INSERT INTO " + Quoted(table) + " (" + names + ") VALUES (" + marks + ")";
  sqlite3_stmt* statement = database_.Prepare(sql);
  ValueBinder binder(database_.Handle(), statement, selected, std::vector<bool>(columns.size()));
  DoFieldExchange(binder);
  database_.Run(statement);
}

void DaoRecordset::WriteChanges(const char* table) {
  std::vector<ColumnInfo> columns = ListColumns(*this);
  std::vector<bool> selected(columns.size());
  std::vector<bool> null(columns.size());
  for (std::size_t i : ChangedColumns(*this, before_edit_)) selected[i] = true;
  std::string assignments;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (IsNullColumn(columns[i].name)) selected[i] = null[i] = true;
    if (!selected[i]) continue;
    assignments += (assignments.empty() ? "" : ", ") + Quoted(columns[i].name) + " = ?";
  }
  if (assignments.empty()) return;  // nothing changed
  std::string sql =
      "UPDATE " + Quoted(table) + " SET " + assignments + " WHERE " + Quoted(KeyColumn()) + " = ?";
  sqlite3_stmt* statement = database_.Prepare(sql);
  ValueBinder binder(database_.Handle(), statement, selected, null);
  DoFieldExchange(binder);
  if (sqlite3_bind_int64(statement, binder.bound() + 1, edit_key_) != SQLITE_OK) {
    throw ConnectionError(database_.Handle());
  }
  database_.Run(statement);
}

}  // namespace palvo::asset
