#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A fresh asset data store for a test, built from schema/asset.sqlite.sql,
// and plain reads and writes on it through connections of its own.
namespace palvo::testing {

class AssetStore {
 public:
  explicit AssetStore(std::string path);
  const std::string& path() const { return path_; }

  // Runs statements; a failure fails the test.
  void Exec(const std::string& sql) const;
  // Each row as its columns joined by '|', NULL written as "NULL".
  std::vector<std::string> Rows(const std::string& sql) const;
  // The first column of the first row ("" when there is none).
  std::string Value(const std::string& sql) const;
  std::int64_t Count(const std::string& table) const;

 private:
  std::string path_;
};

// One import line in fixed columns: every field padded to its width.
struct ImportFields {
  ImportFields(std::string asset = "", std::string dept = "", std::string dept_text = "",
               std::string description = "", std::string location = "",
               std::string location_text = "", std::string model = "", std::string serial = "")
      : asset_number(std::move(asset)),
        dept_number(std::move(dept)),
        dept_descr(std::move(dept_text)),
        descr(std::move(description)),
        location_number(std::move(location)),
        location_descr(std::move(location_text)),
        model_no(std::move(model)),
        serial_no(std::move(serial)) {}

  std::string asset_number;
  std::string dept_number;
  std::string dept_descr;
  std::string descr;
  std::string location_number;
  std::string location_descr;
  std::string model_no;
  std::string serial_no;
};
std::string ImportText(const ImportFields& fields);

}  // namespace palvo::testing
