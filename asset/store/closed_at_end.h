#pragma once

#include "asset/store/dao_recordset.h"

// Leaves a record object closed however the operation around it ends; a
// failure to close is not reported (the operation's own status stands).
namespace palvo::asset {

class ClosedAtEnd {
 public:
  explicit ClosedAtEnd(DaoRecordset& record) : record_(record) {}
  ~ClosedAtEnd() {
    try {
      if (record_.IsOpen()) record_.Close();
    } catch (...) {
    }
  }
  ClosedAtEnd(const ClosedAtEnd&) = delete;
  ClosedAtEnd& operator=(const ClosedAtEnd&) = delete;

 private:
  DaoRecordset& record_;
};

}  // namespace palvo::asset
