#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/row_statement.h"

// Everything the receiving store's engines do differently, decided in one
// place. A session's engine is decided once, from the DBMS name its driver
// reports; each choice below is a switch over every engine, so that the
// compiler names each place a new engine must fill.
namespace palvo {

enum class Engine { kSQLite, kMariaDB, kMySQL, kSqlServer, kPostgreSQL };

// Whether a failed step's SQLSTATE says the session is gone: "08..." on
// every engine, and PostgreSQL's own states of a session the server ended
// (57P01 terminated by an administrator or pg_terminate_backend, 57P02 a
// crash of another server process, 57P03 a server that takes no session
// now), which psqlODBC passes on as they are.
bool IsConnectionLostState(std::string_view state) noexcept;

// The engine a driver's DBMS name (SQL_DBMS_NAME) stands for; nullopt for
// one that none of them is.
std::optional<Engine> EngineOfDbmsName(std::string_view dbms_name);

// Before a session opens only the driver's name is known: the engine the
// name of a driver says, nullopt when it says none (another driver, or one
// registered under a name of its own).
std::optional<Engine> EngineOfDriver(std::string_view driver);

// True when the settings name the SQLite ODBC driver: the store is then the
// file MySQL_DB names.
bool IsSqliteDriver(std::string_view driver);

// "SQLite", "MariaDB", "MySQL", "SQL Server", "PostgreSQL".
const char* EngineName(Engine engine);

// What an open of a session whose driver reports `dbms_name` says: the
// engine is none the plug-ins can write to, and which ones they can.
std::string UnsupportedEngineText(std::string_view dbms_name);

// The engine part of the schema files' names: schema/receiving.<part>.sql.
const char* SchemaFilePart(Engine engine);

// The connect-string keywords of the import form that name the user and the
// password for the driver of the settings: User and Password, then UID and
// PWD for FreeTDS, which knows only those; psqlODBC reads only UID and PWD.
struct LoginKeywords {
  bool user_and_password;  // User=...;Password=...
  bool uid_and_pwd;        // UID=...;PWD=...
};
LoginKeywords ImportLoginKeywords(std::string_view driver);

// What a session's connect string adds for the driver of the settings. A
// failed statement in a transaction leaves the transaction going, with
// nothing of itself, as on the other engines (the import commits the rows
// written before a failure): psqlODBC does so where told to roll back the
// statement alone ("Protocol=7.4-2", its default, which a driver's own
// settings may change), by a savepoint before each statement; PostgreSQL
// itself aborts the whole transaction.
std::string SessionOptions(std::string_view driver);

// The statement actually run for `sql`: "select @@identity as ID" becomes
// the engine's own query of the key of the row added last.
std::string NativeSql(Engine engine, const std::string& sql);

// How identifiers are quoted in the generated write statements, given the
// quote character the driver reports. PostgreSQL folds the unquoted names of
// the hand-written statements to lower case, so a quoted mixed-case name
// would name another column there: its identifiers stay unquoted.
IdentifierQuotes GeneratedIdentifierQuotes(Engine engine, const std::string& driver_quote);

// The statement that sets up every new session of the engine; empty where
// none is needed. PostgreSQL keeps the generic plan of a prepared lookup,
// made while an import's table was still small (a sequential scan), however
// large the table grows: each execution is planned for its own values.
std::string SessionSetupSql(Engine engine);

// The statement that sets the engine's own statement time-out where its
// driver ignores SQL_ATTR_QUERY_TIMEOUT; empty where the attribute serves.
std::string EngineTimeoutSql(Engine engine, int seconds);

// The SQLite driver misreads some of the engine's own date forms ("HH:MM"
// without seconds): its dates are read as text by the store's own rule.
bool ReadsDatesAsText(Engine engine);

// After a failed ROLLBACK the SQLite driver goes on as if the transaction
// were still open, while the engine has ended it.
bool RebeginsAfterFailedRollback(Engine engine);

// psqlODBC answers a COMMIT on a session the server has ended with success,
// though the server rolled the transaction back as it ended the session:
// after a commit the driver is asked whether the session is gone
// (SQL_ATTR_CONNECTION_DEAD, which it answers from its own state).
bool AsksForALostSessionAfterCommit(Engine engine);

// How a lookup by two key columns is written: a list of row values,
// "(a, b) in ((?, ?), ...)", or ORed pairs, and at most how many pairs one
// query holds, below the engine's limits on parameters and on the depth of
// an expression.
struct PairLookupForm {
  bool row_values;
  std::size_t max_pairs;
};
PairLookupForm PairLookup(Engine engine);

// Where an engine hands out keys outside the transaction, the keys of new
// rows rolled back are gone: the counter is read before a block inserts and
// put back when the block is rolled back, so that the row-by-row form gives
// its new rows the keys it gives them in a pass without the block. The query
// reads the next key (as ID) of the table its one parameter names; nullopt
// where nothing needs putting back. On a cluster node nothing is put back:
// the statement is DDL there, replicated in total order, and it aborts the
// blocks other nodes are writing (keys have gaps across nodes anyway).
std::optional<std::string> KeyCounterQuery(Engine engine, bool cluster_node = false);
// The statement that makes `next_key` the next key of `table`.
std::string SetKeyCounterSql(Engine engine, std::string_view table, long next_key);

// How the set-wise import writes a block's changed rows: an UPDATE a row,
// or one UPDATE a set of changed columns run with a parameter array, which
// MariaDB Connector/ODBC sends to the server's bulk execution in one round
// trip. New rows go in multi-row INSERTs on every engine: an array insert
// is no faster there, and InnoDB reserves the keys of an array insert in
// batches, so the next block's keys would not follow on.
enum class BlockChanges { kRowByRow, kParamArrays };
BlockChanges BlockChangesForm(Engine engine);

// Where rows given keys of their own leave the engine's key counter behind
// them (a PostgreSQL identity takes its keys from a sequence that such a row
// does not move; the other engines move their counter past it), the
// statement that moves the counter of `key` in `table` past its highest
// key, so that a new row gets the key it gets on the other engines; empty
// elsewhere.
std::string KeyCatchUpSql(Engine engine, std::string_view table, std::string_view key);

// What `conduit check` verifies of a store beyond its tables and its schema
// version: the state of a cluster node, and the collation of the columns the
// lookups compare.
struct StoreChecks {
  bool node_state;
  bool collation;
};
StoreChecks ChecksOf(Engine engine);

// The collation check: the lookups compare codes exactly, letter case and
// trailing blanks included, as MariaDB's utf8mb4_nopad_bin does. `query`
// lists the text columns of the tables (its "{tables}" stands for their
// quoted names) that do not compare so: table, column, and what they are;
// `passed` says what a store without any such column has, `needed` what the
// lookups need.
struct CollationCheck {
  std::string query;
  std::string passed;
  std::string needed;
};
CollationCheck CollationCheckOf(Engine engine);

// The run lock of a store on a server: a named lock that belongs to one
// session and ends with it, so a run that dies gives it up. `take` takes the
// lock its first parameter names; where `polls`, it answers at once and is
// asked again until the wait is over, otherwise it waits itself, its second
// parameter's seconds (milliseconds where `wait_in_ms`). It answers 1 when
// taken, 0 when held. `holder` names the session that holds it (empty where
// the engine does not tell). nullopt for SQLite, whose run lock is a file
// beside the store.
struct ServerLockSql {
  std::string take;
  bool polls;
  bool wait_in_ms;
  std::string holder;
};
std::optional<ServerLockSql> ServerLockOf(Engine engine);

// Whether a session is a node of a Galera cluster: the query answers 1 on a
// node (@@wsrep_on), and fails or answers 0 elsewhere; empty where the
// engine has no such cluster.
std::string ClusterNodeQuery(Engine engine);

// A cluster node's own account of its state: rows of a name and a value.
// The node is ready when `ready_variable` reads ON and `component_variable`
// reads Primary (a node outside the primary component refuses every
// statement on a table with error 1047).
struct NodeStateSql {
  std::string query;
  std::string ready_variable;
  std::string component_variable;
};
NodeStateSql NodeStateOf(Engine engine);

// Whether the run lock of a store is a lease (LeaseLockOf) rather than the
// server's named lock: on a cluster node, where named locks are the node's
// own and do not hold across the cluster.
bool LocksByLease(Engine engine, bool cluster_node);

// The run lock of a store as a lease: one row per store in
// palvo_run_lock, claimed by a committed UPDATE that changes exactly one row
// (a conflict with another node's claim, or no row changed, means taken).
// The claim is a lease of `seconds`: renewed while the run lasts, released
// at its end; a run that dies leaves a lease that expires.
//   add:     makes the store's row (name) when missing; changes nothing else
//   claim:   holder, host, process, seconds, name
//   renew:   seconds, name, holder
//   release: name, holder
//   holder:  "process P on H since S, its lease ending E" of the row (name)
//   owner:   the holder of the row (name)
struct LeaseLockSql {
  std::string add;
  std::string claim;
  std::string renew;
  std::string release;
  std::string holder;
  std::string owner;
};
std::optional<LeaseLockSql> LeaseLockOf(Engine engine);

}  // namespace palvo
