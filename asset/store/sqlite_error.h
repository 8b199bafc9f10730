#pragma once

#include <exception>
#include <string>

struct sqlite3;

// A failed step of the asset data store: the engine's source and its
// description, with the result code and the extended result code. Thrown
// inside the data-store layer; the processors catch it around every
// database step and turn it into that step's status.
namespace palvo::asset {

class SqliteError : public std::exception {
 public:
  SqliteError(int result_code, int extended_code, std::string description)
      : result_code_(result_code),
        extended_code_(extended_code),
        description_(std::move(description)) {}

  const char* Source() const noexcept { return "SQLite"; }
  const std::string& Description() const noexcept { return description_; }
  int ResultCode() const noexcept { return result_code_; }
  int ExtendedCode() const noexcept { return extended_code_; }
  // The store itself failed (its disk, its file, its lock), not the
  // statement or its data.
  bool IsStorageFault() const noexcept;
  const char* what() const noexcept override { return description_.c_str(); }

 private:
  int result_code_;
  int extended_code_;
  std::string description_;
};

// The error the connection reports last.
SqliteError ConnectionError(sqlite3* db);

// An error raised by the layer itself (misuse, a bad column), with `code`
// as both result codes.
SqliteError LayerError(int code, std::string description);

}  // namespace palvo::asset
