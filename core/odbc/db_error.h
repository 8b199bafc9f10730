#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace palvo {

// A failed database step: the ODBC return code and the driver's text,
// gathered from every diagnostic record. Caught around every database step
// and turned into that step's status.
class DbError : public std::exception {
 public:
  DbError(std::int16_t ret_code, std::string text) : ret_code_(ret_code), text_(std::move(text)) {}
  std::int16_t RetCode() const noexcept { return ret_code_; }
  const std::string& Text() const noexcept { return text_; }
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  std::int16_t ret_code_;
  std::string text_;
};

}  // namespace palvo
