#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "core/odbc/dialect.h"

namespace palvo {

// A failed database step: the ODBC return code, the driver's text gathered
// from every diagnostic record, and the SQLSTATE of the first record (empty
// when the layer itself raised the error). The state's class tells a lost
// connection (IsConnectionLostState) from data the store refuses ("22...", "23...").
// Caught around every database step and turned into that step's status.
class DbError : public std::exception {
 public:
  DbError(std::int16_t ret_code, std::string text, std::string state = {})
      : ret_code_(ret_code), text_(std::move(text)), state_(std::move(state)) {}
  std::int16_t RetCode() const noexcept { return ret_code_; }
  const std::string& Text() const noexcept { return text_; }
  const std::string& State() const noexcept { return state_; }
  // The connection to the server is lost or could not be made.
  bool IsConnectionLost() const noexcept { return IsConnectionLostState(state_); }
  // The engine rolled the transaction back for a conflict with another one:
  // a deadlock, or a Galera cluster's certification of a write set that
  // another node committed first (MariaDB error 1213). Nothing of it is
  // committed, and the same work may succeed when done again.
  bool IsConflict() const noexcept { return state_ == "40001" || state_ == "40P01"; }
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  std::int16_t ret_code_;
  std::string text_;
  std::string state_;
};

// An open refused because the driver's engine is none the plug-ins can
// write to; the text names what the driver reported.
class UnsupportedEngineError : public DbError {
 public:
  using DbError::DbError;
};

}  // namespace palvo
