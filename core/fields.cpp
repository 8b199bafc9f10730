#include "core/fields.h"

#include "core/text.h"

namespace palvo {
namespace {

class ColumnLister : public FieldExchange {
 public:
  std::vector<ColumnInfo> columns;
  void Long(const char* name, std::int32_t&) override { Add(name, ColumnKind::kLong); }
  void Short(const char* name, std::int16_t&) override { Add(name, ColumnKind::kShort); }
  void Text(const char* name, std::string&) override { Add(name, ColumnKind::kText); }
  void Date(const char* name, OptionalDateTime&) override { Add(name, ColumnKind::kDateTime); }

 private:
  void Add(const char* name, ColumnKind kind) { columns.push_back({name, kind}); }
};

class ValueCapture : public FieldExchange {
 public:
  std::vector<FieldValue> values;
  void Long(const char*, std::int32_t& v) override { values.emplace_back(std::int64_t{v}); }
  void Short(const char*, std::int16_t& v) override { values.emplace_back(std::int64_t{v}); }
  void Text(const char*, std::string& v) override { values.emplace_back(v); }
  void Date(const char*, OptionalDateTime& v) override { values.emplace_back(v); }
};

class ValueClearer : public FieldExchange {
 public:
  void Long(const char*, std::int32_t& v) override { v = 0; }
  void Short(const char*, std::int16_t& v) override { v = 0; }
  void Text(const char*, std::string& v) override { v.clear(); }
  void Date(const char*, OptionalDateTime& v) override { v.reset(); }
};

class ValueRestorer : public FieldExchange {
 public:
  explicit ValueRestorer(const std::vector<FieldValue>& values) : values_(values) {}
  void Long(const char*, std::int32_t& v) override {
    v = static_cast<std::int32_t>(std::get<std::int64_t>(Next()));
  }
  void Short(const char*, std::int16_t& v) override {
    v = static_cast<std::int16_t>(std::get<std::int64_t>(Next()));
  }
  void Text(const char*, std::string& v) override { v = std::get<std::string>(Next()); }
  void Date(const char*, OptionalDateTime& v) override { v = std::get<OptionalDateTime>(Next()); }

 private:
  const FieldValue& Next() { return values_.at(index_++); }
  const std::vector<FieldValue>& values_;
  std::size_t index_ = 0;
};

}  // namespace

std::vector<ColumnInfo> ListColumns(Record& record) {
  ColumnLister lister;
  record.DoFieldExchange(lister);
  return std::move(lister.columns);
}

std::vector<FieldValue> CaptureValues(Record& record) {
  ValueCapture capture;
  record.DoFieldExchange(capture);
  return std::move(capture.values);
}

std::vector<std::size_t> ChangedColumns(Record& record, const std::vector<FieldValue>& before) {
  std::vector<FieldValue> now = CaptureValues(record);
  std::vector<std::size_t> changed;
  for (std::size_t i = 0; i < now.size(); ++i) {
    if (i >= before.size() || now[i] != before[i]) changed.push_back(i);
  }
  return changed;
}

void ClearValues(Record& record) {
  ValueClearer clearer;
  record.DoFieldExchange(clearer);
}

void RestoreValues(Record& record, const std::vector<FieldValue>& values) {
  ValueRestorer restorer(values);
  record.DoFieldExchange(restorer);
}

std::string_view BareColumnName(std::string_view name) {
  if (name.size() >= 2 && name.front() == '[' && name.back() == ']') {
    return name.substr(1, name.size() - 2);
  }
  return name;
}

std::optional<std::size_t> FindColumn(const std::vector<ColumnInfo>& columns,
                                      std::string_view name) {
  std::string_view bare = BareColumnName(name);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (EqualsIgnoringCase(BareColumnName(columns[i].name), bare)) return i;
  }
  return std::nullopt;
}

}  // namespace palvo
