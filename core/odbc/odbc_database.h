#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/odbc/db_error.h"
#include "core/odbc/dialect.h"
#include "core/odbc/odbc_api.h"
#include "core/odbc/odbc_handle.h"
#include "core/odbc/statement_holder.h"

// A database session over the unixODBC driver manager.
namespace palvo {

// Throws DbError with the return code and every diagnostic record's text
// when `rc` is not a success (SQL_NO_DATA counts as success).
void CheckOdbc(SQLRETURN rc, SQLSMALLINT handle_type, SQLHANDLE handle);

// Sets SQL_ATTR_QUERY_TIMEOUT on a statement (0: no limit); throws DbError.
void SetStatementTimeout(SQLHSTMT statement, int seconds);

// Time-outs on the network, longer than the 90-second query time-out so
// that a slow statement ends with its own status; they end a pass that a
// server which accepts the connection and never answers would hold for ever.
struct NetworkTimeouts {
  int login_seconds = 30;        // the whole login (connect and handshake)
  int read_write_seconds = 120;  // any one read or write on the connection
};
// What every session gets when it opens. Only the tests shorten them.
inline NetworkTimeouts default_network_timeouts;
// How long a session of the SQLite3 driver waits for a lock that another
// program holds on the store file (its Timeout option, in milliseconds),
// unless the connect string sets its own. Only the tests shorten it.
inline int default_sqlite_busy_ms = 10000;

class OdbcDatabase;

// The one value of the first row of a SELECT with bound text parameters;
// empty for NULL or no row. Throws DbError.
std::string QueryValue(OdbcDatabase& session, const std::string& sql,
                       const std::vector<std::string>& params = {});

class OdbcDatabase {
 public:
  OdbcDatabase();
  ~OdbcDatabase();  // closes the session if open; never throws
  OdbcDatabase(const OdbcDatabase&) = delete;
  OdbcDatabase& operator=(const OdbcDatabase&) = delete;

  // Connects with a complete connect string (a leading "ODBC;" is stripped),
  // never prompting. Returns true when open, false when the driver reported
  // a cancelled login (SQL_NO_DATA); throws DbError on any other failure.
  // A connect string without a driver name fails without asking the driver
  // manager; a session of an engine that none of the dialect's is closed
  // again, with UnsupportedEngineError.
  bool Open(const std::string& connect_string);
  bool IsOpen() const;
  void Close();  // never throws

  // Query time-out for every later statement. Where the driver ignores the
  // statement attribute, the engine's own limit is set as well.
  void SetQueryTimeout(int seconds);

  // Runs one statement with bound text parameters; throws DbError. Returns
  // the rows an action statement changed (-1 where the driver does not say).
  long long ExecuteSql(const std::string& sql, const std::vector<std::string>& params = {});
  // Runs an action statement whose one parameter is a key number. It is
  // prepared once per session and the key bound once, so that a statement
  // run for every row costs its execution only. Throws DbError.
  void ExecuteForKey(const std::string& sql, std::int32_t key);
  // The same for a statement of as many key parameters as `keys` holds,
  // bound once to stable storage.
  void ExecuteForKeys(const std::string& sql, const std::vector<std::int32_t>& keys);

  // One transaction around several statements; without it every statement
  // commits on its own. Autocommit is switched off by the session's first
  // transaction and stays off, so that a transaction costs its commit only;
  // a write outside any transaction is then committed right after it.
  void BeginTransaction();
  void Commit();
  void Rollback();  // never throws
  bool InTransaction() const { return in_transaction_; }
  // Commits a write run outside any transaction once autocommit is off.
  void CommitIfNoTransaction();

  // The engine of the open session, decided at the open from the DBMS name
  // the driver reports.
  Engine engine() const { return engine_; }
  // The session is a node of a Galera cluster (ClusterNodeQuery), decided at
  // the open as well.
  bool cluster_node() const { return cluster_node_; }

  // The statement actually run for `sql`: "select @@identity as ID" becomes
  // the store's own new-key query where the store does not answer it.
  std::string NativeSql(const std::string& sql) const { return palvo::NativeSql(engine_, sql); }

  // For the layer: a new statement handle on the open session; throws
  // DbError when the session is not open.
  OdbcHandle NewStatement();
  SQLHDBC Connection() const { return connection_.get(); }

  // The query time-out in seconds (0: none), to set on every statement.
  int QueryTimeout() const { return query_timeout_; }
  // How the generated write statements quote identifiers on this session.
  IdentifierQuotes GeneratedQuotes() const {
    return GeneratedIdentifierQuotes(engine_, identifier_quote_);
  }
  // Before the session's first insert into `table`: moves the engine's
  // counter of its `key` past the keys rows were given by others
  // (KeyCatchUpSql), once a session and table.
  void CatchUpKeys(const std::string& table, const std::string& key);
  // Registers a holder of statement handles for the lifetime of both.
  void AddHolder(StatementHolder* holder);
  void RemoveHolder(StatementHolder* holder);

 private:
  void ApplyEngineTimeout();

  OdbcHandle environment_;  // declared first, freed last
  OdbcHandle connection_;
  bool open_ = false;
  bool in_transaction_ = false;
  bool autocommit_ = true;  // the connection's own setting
  int query_timeout_ = 0;
  int engine_timeout_ = -1;          // the engine's own limit as set on this session
  Engine engine_ = Engine::kSQLite;  // meaningful while open
  bool cluster_node_ = false;        // meaningful while open
  std::string identifier_quote_;     // the driver's; empty when it has none
  std::vector<StatementHolder*> holders_;
  std::unordered_set<std::string> keys_caught_up_;  // tables, this session
  // The statements of ExecuteForKeys, with the keys each is bound to.
  struct KeyStatement {
    OdbcHandle handle;
    std::vector<SQLINTEGER> keys;
  };
  std::unordered_map<std::string, KeyStatement> key_statements_;
};

}  // namespace palvo
