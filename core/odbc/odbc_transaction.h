#pragma once

#include "core/odbc/odbc_database.h"

// A transaction on an ODBC session that is rolled back unless committed.
namespace palvo {

class OdbcTransaction {
 public:
  // Begins it. Throws DbError.
  explicit OdbcTransaction(OdbcDatabase& database) : database_(database) {
    database_.BeginTransaction();
  }
  ~OdbcTransaction() { Rollback(); }
  OdbcTransaction(const OdbcTransaction&) = delete;
  OdbcTransaction& operator=(const OdbcTransaction&) = delete;

  // Throws DbError; a transaction whose commit failed is rolled back.
  void Commit() {
    database_.Commit();
    open_ = false;
  }
  void Rollback() noexcept {
    if (open_) database_.Rollback();
    open_ = false;
  }

 private:
  OdbcDatabase& database_;
  bool open_ = true;
};

}  // namespace palvo
