#pragma once

namespace palvo {

// Keeps statement handles of a session beyond one call (a recordset's
// prepared statements). The session tells it to free them before it
// disconnects, since some drivers (SQLite) refuse to disconnect while
// statements exist, and tells it when the session object goes.
class StatementHolder {
 public:
  virtual void FreeStatements() noexcept = 0;
  virtual void SessionGone() noexcept = 0;

 protected:
  ~StatementHolder() = default;
};

}  // namespace palvo
