#include "core/odbc/dialect.h"

#include "core/text.h"

namespace palvo {
namespace {

bool Contains(std::string_view text, std::string_view part) {
  return ToLower(text).find(ToLower(part)) != std::string::npos;
}

bool StartsWith(std::string_view text, std::string_view part) {
  return text.size() >= part.size() && EqualsIgnoringCase(text.substr(0, part.size()), part);
}

}  // namespace

bool IsConnectionLostState(std::string_view state) noexcept {
  return state.starts_with("08") || state == "57P01" || state == "57P02" || state == "57P03";
}

std::optional<Engine> EngineOfDbmsName(std::string_view dbms_name) {
  if (dbms_name == "SQLite") return Engine::kSQLite;
  if (dbms_name == "MariaDB") return Engine::kMariaDB;
  if (dbms_name == "MySQL") return Engine::kMySQL;
  if (dbms_name == "Microsoft SQL Server") return Engine::kSqlServer;
  if (dbms_name == "PostgreSQL") return Engine::kPostgreSQL;
  return std::nullopt;
}

std::optional<Engine> EngineOfDriver(std::string_view driver) {
  if (IsSqliteDriver(driver)) return Engine::kSQLite;
  if (StartsWith(driver, "PostgreSQL") || Contains(driver, "psqlodbc")) return Engine::kPostgreSQL;
  if (Contains(driver, "MariaDB")) return Engine::kMariaDB;
  if (Contains(driver, "MySQL")) return Engine::kMySQL;
  if (Contains(driver, "FreeTDS") || Contains(driver, "SQL Server")) return Engine::kSqlServer;
  return std::nullopt;
}

bool IsSqliteDriver(std::string_view driver) { return EqualsIgnoringCase(driver, "SQLite3"); }

const char* EngineName(Engine engine) {
  switch (engine) {
    case Engine::kSQLite:
      return "SQLite";
    case Engine::kMariaDB:
      return "MariaDB";
    case Engine::kMySQL:
      return "MySQL";
    case Engine::kSqlServer:
      return "SQL Server";
    case Engine::kPostgreSQL:
      return "PostgreSQL";
  }
  return "";
}

std::string UnsupportedEngineText(std::string_view dbms_name) {
  return "the ODBC driver reports the engine \"" + std::string(dbms_name) +
         "\", which the plug-ins cannot write to; they support SQLite, MariaDB or MySQL, "
         "SQL Server and PostgreSQL";
}

const char* SchemaFilePart(Engine engine) {
  switch (engine) {
    case Engine::kSQLite:
      return "sqlite";
    case Engine::kMariaDB:
    case Engine::kMySQL:
      return "mariadb";
    case Engine::kSqlServer:
      return "mssql";
    case Engine::kPostgreSQL:
      return "postgresql";
  }
  return "";
}

LoginKeywords ImportLoginKeywords(std::string_view driver) {
  const std::optional<Engine> engine = EngineOfDriver(driver);
  if (engine == Engine::kPostgreSQL) return {false, true};
  return {true, true};
}

std::string SessionOptions(std::string_view driver) {
  const std::optional<Engine> engine = EngineOfDriver(driver);
  if (engine == Engine::kPostgreSQL) return ";Protocol=7.4-2";
  return {};
}

std::string NativeSql(Engine engine, const std::string& sql) {
  switch (engine) {
    case Engine::kSQLite:
      return EqualsIgnoringCase(Trim(sql), kIdentityQuery) ? "select last_insert_rowid() as ID"
                                                           : sql;
    case Engine::kPostgreSQL:
      return EqualsIgnoringCase(Trim(sql), kIdentityQuery) ? "select lastval() as ID" : sql;
    case Engine::kMariaDB:
    case Engine::kMySQL:
    case Engine::kSqlServer:
      return sql;
  }
  return sql;
}

IdentifierQuotes GeneratedIdentifierQuotes(Engine engine, const std::string& driver_quote) {
  switch (engine) {
    case Engine::kPostgreSQL:
      return {};
    case Engine::kSQLite:
    case Engine::kMariaDB:
    case Engine::kMySQL:
    case Engine::kSqlServer:
      return {driver_quote, driver_quote};
  }
  return {};
}

std::string SessionSetupSql(Engine engine) {
  switch (engine) {
    case Engine::kPostgreSQL:
      return "SET plan_cache_mode = force_custom_plan";
    case Engine::kSQLite:
    case Engine::kMariaDB:
    case Engine::kMySQL:
    case Engine::kSqlServer:
      return {};
  }
  return {};
}

std::string EngineTimeoutSql(Engine engine, int seconds) {
  switch (engine) {
    case Engine::kMariaDB:
      // MariaDB Connector/ODBC ignores the statement attribute.
      return "SET SESSION max_statement_time=" + std::to_string(seconds);
    case Engine::kPostgreSQL:
      return "SET statement_timeout = " + std::to_string(seconds * 1000);
    case Engine::kMySQL:  // MySQL has no such limit on every statement
    case Engine::kSQLite:
    case Engine::kSqlServer:
      return {};
  }
  return {};
}

bool ReadsDatesAsText(Engine engine) {
  switch (engine) {
    case Engine::kSQLite:
      return true;
    case Engine::kMariaDB:
    case Engine::kMySQL:
    case Engine::kSqlServer:
    case Engine::kPostgreSQL:
      return false;
  }
  return false;
}

bool RebeginsAfterFailedRollback(Engine engine) {
  switch (engine) {
    case Engine::kSQLite:
      return true;
    case Engine::kMariaDB:
    case Engine::kMySQL:
    case Engine::kSqlServer:
    case Engine::kPostgreSQL:
      return false;
  }
  return false;
}

bool AsksForALostSessionAfterCommit(Engine engine) {
  switch (engine) {
    case Engine::kPostgreSQL:
      return true;
    case Engine::kSQLite:
    case Engine::kMariaDB:
    case Engine::kMySQL:
    case Engine::kSqlServer:
      return false;
  }
  return false;
}

PairLookupForm PairLookup(Engine engine) {
  switch (engine) {
    case Engine::kMariaDB:
    case Engine::kMySQL:
    case Engine::kPostgreSQL:
      return {true, 512};
    case Engine::kSQLite:
    case Engine::kSqlServer:
      return {false, 256};
  }
  return {false, 256};
}

std::optional<std::string> KeyCounterQuery(Engine engine, bool cluster_node) {
  if (cluster_node) return std::nullopt;
  switch (engine) {
    case Engine::kMariaDB:
    case Engine::kMySQL:
      return "select AUTO_INCREMENT as ID from information_schema.TABLES where TABLE_SCHEMA = "
             "DATABASE() and TABLE_NAME = ?";
    case Engine::kPostgreSQL:
      // The sequence of the identity column; no last value before a first key.
      return "select coalesce(pg_sequence_last_value(pg_get_serial_sequence(?, 'uniqueid')) + 1, "
             "1) as ID";
    case Engine::kSQLite:     // a rolled-back insert gives its keys back
    case Engine::kSqlServer:  // the identity is not put back
      return std::nullopt;
  }
  return std::nullopt;
}

std::string SetKeyCounterSql(Engine engine, std::string_view table, long next_key) {
  const std::string name(table);
  const std::string next = std::to_string(next_key);
  switch (engine) {
    case Engine::kMariaDB:
    case Engine::kMySQL:
      return "ALTER TABLE `" + name + "` AUTO_INCREMENT = " + next;
    case Engine::kPostgreSQL:
      return "select setval(pg_get_serial_sequence('" + name + "', 'uniqueid'), " + next +
             ", false)";
    case Engine::kSQLite:
    case Engine::kSqlServer:
      return {};
  }
  return {};
}

BlockChanges BlockChangesForm(Engine engine) {
  switch (engine) {
    case Engine::kMariaDB:
      return BlockChanges::kParamArrays;
    case Engine::kMySQL:      // the driver sends an array's rows one by one
    case Engine::kSQLite:     // in the process: a statement costs no round trip
    case Engine::kSqlServer:  // not measured
    case Engine::kPostgreSQL:
      return BlockChanges::kRowByRow;
  }
  return BlockChanges::kRowByRow;
}

std::string KeyCatchUpSql(Engine engine, std::string_view table, std::string_view key) {
  const std::string name(table);
  const std::string column = ToLower(key);
  switch (engine) {
    case Engine::kPostgreSQL: {
      // No sequence (a key that is no identity): setval and the last value
      // are NULL, and nothing is set.
      const std::string sequence = "pg_get_serial_sequence('" + name + "', '" + column + "')";
      return "select setval(" + sequence + ", k.top) from (select max(" + column +
             ") as top from " + name + ") k where k.top >= coalesce(pg_sequence_last_value(" +
             sequence + ") + 1, 1)";
    }
    case Engine::kSQLite:
    case Engine::kMariaDB:
    case Engine::kMySQL:
    case Engine::kSqlServer:
      return {};
  }
  return {};
}

StoreChecks ChecksOf(Engine engine) {
  switch (engine) {
    case Engine::kMariaDB:
    case Engine::kMySQL:
      return {true, true};
    case Engine::kPostgreSQL:
      return {false, true};
    case Engine::kSQLite:
    case Engine::kSqlServer:
      return {false, false};
  }
  return {false, false};
}

CollationCheck CollationCheckOf(Engine engine) {
  switch (engine) {
    case Engine::kMariaDB:
    case Engine::kMySQL:
      return {
          "SELECT TABLE_NAME, COLUMN_NAME, COLLATION_NAME FROM information_schema.COLUMNS "
          "WHERE TABLE_SCHEMA = DATABASE() AND COLLATION_NAME IS NOT NULL AND "
          "COLLATION_NAME NOT IN ('utf8mb4_nopad_bin', 'utf8mb4_0900_bin') AND "
          "TABLE_NAME IN ({tables}) ORDER BY TABLE_NAME, ORDINAL_POSITION",
          "every text column is utf8mb4_nopad_bin, as the lookups need",
          "utf8mb4_nopad_bin (MySQL 8: utf8mb4_0900_bin)"};
    case Engine::kPostgreSQL:
      // A deterministic collation takes only the same bytes as equal; a
      // character(n) column ignores its trailing blanks whatever its
      // collation.
      return {
          "SELECT c.relname, a.attname, CASE WHEN a.atttypid = 'bpchar'::regtype THEN "
          "'character(n)' ELSE l.collname END FROM pg_attribute a JOIN pg_class c ON c.oid "
          "= a.attrelid JOIN pg_collation l ON l.oid = a.attcollation WHERE c.relnamespace "
          "= current_schema()::regnamespace AND a.attnum > 0 AND NOT a.attisdropped AND "
          "(NOT l.collisdeterministic OR a.atttypid = 'bpchar'::regtype) AND c.relname IN "
          "({tables}) ORDER BY c.relname, a.attnum",
          "every text column is varchar with a deterministic collation, so that letter "
          "case and trailing blanks count, as the lookups need",
          "varchar with a deterministic collation (\"C\")"};
    case Engine::kSQLite:
    case Engine::kSqlServer:
      return {};
  }
  return {};
}

std::optional<ServerLockSql> ServerLockOf(Engine engine) {
  switch (engine) {
    case Engine::kMariaDB:
    case Engine::kMySQL:
      // Lock names are server-wide.
      return ServerLockSql{"SELECT GET_LOCK(?, ?)", false, false, "SELECT IS_USED_LOCK(?)"};
    case Engine::kSqlServer:
      return ServerLockSql{
          "DECLARE @result int; EXEC @result = sp_getapplock @Resource = ?, @LockMode = "
          "'Exclusive', @LockOwner = 'Session', @LockTimeout = ?; SELECT CASE WHEN @result >= 0 "
          "THEN 1 ELSE 0 END",
          false, true, ""};
    case Engine::kPostgreSQL:
      // An advisory lock of the session, keyed by the name's hash.
      return ServerLockSql{
          "SELECT CASE WHEN pg_try_advisory_lock(hashtext(?)) THEN 1 ELSE 0 END", true, false,
          "SELECT pid FROM pg_locks WHERE locktype = 'advisory' AND granted AND objsubid = 1 "
          "AND objid = (hashtext(?)::bigint & 4294967295)::oid"};
    case Engine::kSQLite:
      return std::nullopt;
  }
  return std::nullopt;
}

std::string ClusterNodeQuery(Engine engine) {
  switch (engine) {
    case Engine::kMariaDB:
    case Engine::kMySQL:
      return "SELECT @@wsrep_on";
    case Engine::kSQLite:
    case Engine::kSqlServer:
    case Engine::kPostgreSQL:
      return {};
  }
  return {};
}

NodeStateSql NodeStateOf(Engine engine) {
  switch (engine) {
    case Engine::kMariaDB:
    case Engine::kMySQL:
      return {
          "SHOW STATUS WHERE Variable_name IN ('wsrep_ready', 'wsrep_cluster_status', "
          "'wsrep_local_state_comment')",
          "wsrep_ready", "wsrep_cluster_status"};
    case Engine::kSQLite:  // no cluster nodes (ClusterNodeQuery)
    case Engine::kSqlServer:
    case Engine::kPostgreSQL:
      return {};
  }
  return {};
}

bool LocksByLease(Engine engine, bool cluster_node) {
  return cluster_node && LeaseLockOf(engine).has_value();
}

std::optional<LeaseLockSql> LeaseLockOf(Engine engine) {
  switch (engine) {
    case Engine::kMariaDB:
    case Engine::kMySQL:
      // The times are the node's: every node of a cluster keeps the same
      // clock, as the cluster itself needs.
      return LeaseLockSql{
          "INSERT IGNORE INTO palvo_run_lock (Name) VALUES (?)",
          "UPDATE palvo_run_lock SET Holder = ?, Host = ?, Process = ?, Since = NOW(), "
          "Expires = NOW() + INTERVAL ? SECOND WHERE Name = ? AND (Holder IS NULL OR Expires < "
          "NOW())",
          "UPDATE palvo_run_lock SET Expires = NOW() + INTERVAL ? SECOND WHERE Name = ? AND "
          "Holder = ?",
          "UPDATE palvo_run_lock SET Holder = NULL, Host = NULL, Process = NULL, Since = NULL, "
          "Expires = NULL WHERE Name = ? AND Holder = ?",
          "SELECT CONCAT('process ', Process, ' on ', Host, ' since ', Since, ', its lease ending "
          "', "
          "Expires) FROM palvo_run_lock WHERE Name = ? AND Holder IS NOT NULL",
          "SELECT Holder FROM palvo_run_lock WHERE Name = ?"};
    case Engine::kSQLite:
    case Engine::kSqlServer:
    case Engine::kPostgreSQL:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace palvo
