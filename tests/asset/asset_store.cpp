#include "tests/asset/asset_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

#include "tests/support/temp_dir.h"

namespace palvo::testing {
namespace {

struct Closer {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, Closer>;

Connection Connect(const std::string& path, int flags) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  Connection connection(db);
  EXPECT_EQ(rc, SQLITE_OK) << "opening " << path;
  return connection;
}

std::string Padded(const std::string& text, std::size_t width) {
  std::string padded = text.substr(0, width);
  padded.append(width - padded.size(), ' ');
  return padded;
}

}  // namespace

AssetStore::AssetStore(std::string path) : path_(std::move(path)) {
  std::string schema = ReadFile(PALVO_SOURCE_DIR "/schema/asset.sqlite.sql");
  EXPECT_FALSE(schema.empty());
  Connection db = Connect(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db.get(), schema.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << (error ? error : "");
  sqlite3_free(error);
}

void AssetStore::Exec(const std::string& sql) const {
  Connection db = Connect(path_, SQLITE_OPEN_READWRITE);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << sql << ": " << (error ? error : "");
  sqlite3_free(error);
}

std::vector<std::string> AssetStore::Rows(const std::string& sql) const {
  Connection db = Connect(path_, SQLITE_OPEN_READONLY);
  std::vector<std::string> rows;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db.get(), sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db.get());
    return rows;
  }
  while (sqlite3_step(statement) == SQLITE_ROW) {
    std::string row;
    for (int i = 0; i < sqlite3_column_count(statement); ++i) {
      if (i > 0) row += '|';
      const unsigned char* text = sqlite3_column_text(statement, i);
      row += text ? reinterpret_cast<const char*>(text) : "NULL";
    }
    rows.push_back(row);
  }
  sqlite3_finalize(statement);
  return rows;
}

std::string AssetStore::Value(const std::string& sql) const {
  std::vector<std::string> rows = Rows(sql);
  return rows.empty() ? "" : rows.front().substr(0, rows.front().find('|'));
}

std::int64_t AssetStore::Count(const std::string& table) const {
  return std::stoll(Value("select count(*) from " + table));
}

std::string ImportText(const ImportFields& f) {
  return Padded(f.asset_number, 12) + Padded(f.dept_number, 5) + Padded(f.dept_descr, 30) +
         Padded(f.descr, 60) + Padded(f.location_number, 4) + Padded(f.location_descr, 30) +
         Padded(f.model_no, 30) + Padded(f.serial_no, 25);
}

}  // namespace palvo::testing
