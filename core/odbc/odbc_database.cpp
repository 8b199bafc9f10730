#include "core/odbc/odbc_database.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "core/row_statement.h"
#include "core/text.h"

namespace palvo {
namespace {

struct Attribute {
  std::string key;    // lower case, blanks trimmed
  std::string value;  // braces removed, "}}" read as "}"
  std::string raw;    // the value as written in the connect string
};

// Splits "key=value;key={va;lue}" into its attributes by the ODBC rules.
std::vector<Attribute> ParseConnectString(std::string_view text) {
  std::vector<Attribute> attributes;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t equals = text.find('=', i);
    std::size_t semicolon = text.find(';', i);
    if (equals == std::string_view::npos ||
        (semicolon != std::string_view::npos && semicolon < equals)) {
      if (semicolon == std::string_view::npos) break;
      i = semicolon + 1;
      continue;
    }
    Attribute attribute;
    attribute.key = ToLower(Trim(text.substr(i, equals - i)));
    std::size_t start = equals + 1;
    i = start;
    if (i < text.size() && text[i] == '{') {
      for (++i; i < text.size(); ++i) {
        if (text[i] == '}') {
          if (i + 1 < text.size() && text[i + 1] == '}') {
            attribute.value.push_back('}');
            ++i;
            continue;
          }
          ++i;
          break;
        }
        attribute.value.push_back(text[i]);
      }
      attribute.raw = std::string(text.substr(start, i - start));
      std::size_t next = text.find(';', i);
      i = next == std::string_view::npos ? text.size() : next + 1;
    } else {
      std::size_t next = text.find(';', i);
      std::size_t end = next == std::string_view::npos ? text.size() : next;
      attribute.value = std::string(text.substr(start, end - start));
      attribute.raw = attribute.value;
      i = next == std::string_view::npos ? text.size() : next + 1;
    }
    attributes.push_back(std::move(attribute));
  }
  return attributes;
}

// A driver given by name, or a data source that names one. An empty driver
// value is refused: the driver manager would take the first installed driver.
bool NamesDriver(const std::vector<Attribute>& attributes) {
  bool named = false;
  for (const Attribute& attribute : attributes) {
    if (attribute.key == "driver") {
      if (attribute.value.empty()) return false;
      named = true;
    } else if ((attribute.key == "dsn" || attribute.key == "filedsn") && !attribute.value.empty()) {
      named = true;
    }
  }
  return named;
}

void ReplaceAll(std::string& text, const std::string& secret) {
  if (secret.empty()) return;
  for (std::size_t at = text.find(secret); at != std::string::npos;
       at = text.find(secret, at + 3)) {
    text.replace(at, secret.size(), "***");
  }
}

// Driver texts must never carry the connect string or the password.
std::string WithoutSecrets(std::string text, const std::string& connect_string,
                           const std::vector<Attribute>& attributes) {
  ReplaceAll(text, connect_string);
  for (const Attribute& attribute : attributes) {
    if (attribute.key != "pwd" && attribute.key != "password") continue;
    ReplaceAll(text, attribute.raw);
    ReplaceAll(text, attribute.value);
  }
  return text;
}

// The texts of every diagnostic record; `first_state` gets the SQLSTATE of
// the first.
std::string DiagnosticText(SQLSMALLINT handle_type, SQLHANDLE handle, std::string& first_state) {
  std::string text;
  if (handle == SQL_NULL_HANDLE) return text;
  for (SQLSMALLINT record = 1;; ++record) {
    SQLCHAR state[6];
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    std::vector<SQLCHAR> message(SQL_MAX_MESSAGE_LENGTH + 1);
    SQLRETURN rc = SQLGetDiagRec(handle_type, handle, record, state, &native, message.data(),
                                 static_cast<SQLSMALLINT>(message.size()), &length);
    if (!SQL_SUCCEEDED(rc)) break;
    if (static_cast<std::size_t>(length) >= message.size()) {
      message.resize(static_cast<std::size_t>(length) + 1);
      rc = SQLGetDiagRec(handle_type, handle, record, state, &native, message.data(),
                         static_cast<SQLSMALLINT>(message.size()), &length);
      if (!SQL_SUCCEEDED(rc)) break;
    }
    if (record == 1) first_state.assign(reinterpret_cast<const char*>(state), 5);
    if (!text.empty()) text.push_back(' ');
    text.append(reinterpret_cast<const char*>(message.data()),
                std::min<std::size_t>(static_cast<std::size_t>(length), message.size() - 1));
  }
  return text;
}

DbError ErrorOf(SQLRETURN rc, SQLSMALLINT handle_type, SQLHANDLE handle) {
  std::string state;
  std::string text = DiagnosticText(handle_type, handle, state);
  if (text.empty()) text = rc == SQL_INVALID_HANDLE ? "Invalid ODBC handle" : "ODBC call failed";
  return DbError(static_cast<std::int16_t>(rc), std::move(text), std::move(state));
}

DbError NotOpen() { return DbError(SQL_ERROR, "The database session is not open"); }

bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         EqualsIgnoringCase(std::string_view(text).substr(0, prefix.size()), prefix);
}

}  // namespace

void CheckOdbc(SQLRETURN rc, SQLSMALLINT handle_type, SQLHANDLE handle) {
  if (SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA) return;
  throw ErrorOf(rc, handle_type, handle);
}

void SetStatementTimeout(SQLHSTMT statement, int seconds) {
  // Drivers that ignore the attribute answer 01S02; the engine's own limit
  // covers them (OdbcDatabase::SetQueryTimeout).
  SQLRETURN rc = SQLSetStmtAttr(statement, SQL_ATTR_QUERY_TIMEOUT,
                                reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(seconds)), 0);
  CheckOdbc(rc, SQL_HANDLE_STMT, statement);
}

OdbcDatabase::OdbcDatabase() {
  // Failures leave the handles empty; Open then reports them.
  SQLHANDLE environment = SQL_NULL_HANDLE;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment))) return;
  environment_ = OdbcHandle(SQL_HANDLE_ENV, environment);
  SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLHANDLE connection = SQL_NULL_HANDLE;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, environment, &connection))) return;
  connection_ = OdbcHandle(SQL_HANDLE_DBC, connection);
}

OdbcDatabase::~OdbcDatabase() {
  Close();
  for (StatementHolder* holder : holders_) holder->SessionGone();
}

void OdbcDatabase::AddHolder(StatementHolder* holder) { holders_.push_back(holder); }

void OdbcDatabase::RemoveHolder(StatementHolder* holder) {
  holders_.erase(std::remove(holders_.begin(), holders_.end(), holder), holders_.end());
}

bool OdbcDatabase::Open(const std::string& connect_string) {
  Close();
  std::string text = connect_string;
  if (StartsWithNoCase(text, "odbc;")) text.erase(0, 5);
  std::vector<Attribute> attributes = ParseConnectString(text);
  if (!NamesDriver(attributes)) {
    throw DbError(SQL_ERROR, "No ODBC driver named in the connect string");
  }
  if (!connection_) throw DbError(SQL_ERROR, "The ODBC driver manager cannot be used");

  // The attributes serve drivers that read them (FreeTDS); MariaDB
  // Connector/ODBC reads only its connect-string options, which the other
  // drivers pass over as unknown.
  const NetworkTimeouts timeouts = default_network_timeouts;
  SQLSetConnectAttr(connection_.get(), SQL_ATTR_LOGIN_TIMEOUT,
                    reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(timeouts.login_seconds)), 0);
  SQLSetConnectAttr(connection_.get(), SQL_ATTR_CONNECTION_TIMEOUT,
                    reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(timeouts.read_write_seconds)),
                    0);
  const std::string read_write = std::to_string(timeouts.read_write_seconds);
  for (const auto& [name, value] :
       {std::pair<std::string, std::string>{"CONN_TIMEOUT", std::to_string(timeouts.login_seconds)},
        {"READ_TIMEOUT", read_write},
        {"WRITE_TIMEOUT", read_write}}) {
    if (!text.empty() && text.back() != ';') text += ';';
    text += name + "=" + value;
  }
  const auto names = [&](const char* key) {
    return std::any_of(attributes.begin(), attributes.end(),
                       [&](const Attribute& attribute) { return attribute.key == key; });
  };
  const auto sqlite_driver =
      std::any_of(attributes.begin(), attributes.end(), [](const Attribute& attribute) {
        return attribute.key == "driver" && IsSqliteDriver(attribute.value);
      });
  if (sqlite_driver && !names("timeout")) {
    text += ";Timeout=" + std::to_string(default_sqlite_busy_ms);
  }

  // No completed connect string is asked for: it would hold the password.
  SQLRETURN rc = SQLDriverConnect(
      connection_.get(), nullptr, reinterpret_cast<SQLCHAR*>(text.data()),
      static_cast<SQLSMALLINT>(text.size()), nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
  if (rc == SQL_NO_DATA) return false;  // the driver's login was cancelled
  if (!SQL_SUCCEEDED(rc)) {
    DbError error = ErrorOf(rc, SQL_HANDLE_DBC, connection_.get());
    throw DbError(error.RetCode(), WithoutSecrets(error.Text(), text, attributes), error.State());
  }
  open_ = true;

  auto info = [this](SQLUSMALLINT type) {
    char buffer[256] = {};
    SQLSMALLINT length = 0;
    SQLRETURN info_rc = SQLGetInfo(connection_.get(), type, buffer, sizeof buffer, &length);
    return SQL_SUCCEEDED(info_rc) ? std::string(buffer) : std::string();
  };
  const std::string dbms_name = info(SQL_DBMS_NAME);
  const std::optional<Engine> engine = EngineOfDbmsName(dbms_name);
  if (!engine) {
    Close();
    throw UnsupportedEngineError(SQL_ERROR, UnsupportedEngineText(dbms_name));
  }
  engine_ = *engine;
  identifier_quote_ = info(SQL_IDENTIFIER_QUOTE_CHAR);
  if (identifier_quote_ == " ") identifier_quote_.clear();
  cluster_node_ = false;
  if (const std::string query = ClusterNodeQuery(engine_); !query.empty()) {
    // A server without the variable is no cluster node.
    try {
      cluster_node_ = QueryValue(*this, query) == "1";
    } catch (const DbError&) {
    }
  }

  if (const std::string setup = SessionSetupSql(engine_); !setup.empty()) {
    try {
      ExecuteSql(setup);
    } catch (...) {
      Close();
      throw;
    }
  }
  if (query_timeout_ > 0) {
    try {
      ApplyEngineTimeout();
    } catch (...) {
      Close();
      throw;
    }
  }
  return true;
}

bool OdbcDatabase::IsOpen() const { return open_; }

void OdbcDatabase::CatchUpKeys(const std::string& table, const std::string& key) {
  if (keys_caught_up_.count(table) != 0) return;
  const std::string sql = KeyCatchUpSql(engine_, table, key);
  if (!sql.empty()) ExecuteSql(sql);
  keys_caught_up_.insert(table);
}

void OdbcDatabase::Close() {
  if (open_) {
    for (StatementHolder* holder : holders_) holder->FreeStatements();
    key_statements_.clear();
    keys_caught_up_.clear();
    // Without autocommit even reads leave a transaction open; a driver may
    // refuse to disconnect from one.
    if (!autocommit_) SQLEndTran(SQL_HANDLE_DBC, connection_.get(), SQL_ROLLBACK);
    SQLDisconnect(connection_.get());
  }
  open_ = false;
  in_transaction_ = false;
  autocommit_ = true;
  engine_timeout_ = -1;
  cluster_node_ = false;
  identifier_quote_.clear();
}

void OdbcDatabase::SetQueryTimeout(int seconds) {
  query_timeout_ = seconds;
  if (open_ && engine_timeout_ != seconds) ApplyEngineTimeout();
}

void OdbcDatabase::ApplyEngineTimeout() {
  // Where the driver ignores the statement attribute, the server's own limit
  // stands in for it.
  const std::string sql = EngineTimeoutSql(engine_, query_timeout_);
  if (!sql.empty()) ExecuteSql(sql);
  engine_timeout_ = query_timeout_;
}

OdbcHandle OdbcDatabase::NewStatement() {
  if (!connection_) throw NotOpen();
  SQLHANDLE statement = SQL_NULL_HANDLE;
  CheckOdbc(SQLAllocHandle(SQL_HANDLE_STMT, connection_.get(), &statement), SQL_HANDLE_DBC,
            connection_.get());
  OdbcHandle handle(SQL_HANDLE_STMT, statement);
  if (query_timeout_ > 0) SetStatementTimeout(statement, query_timeout_);
  return handle;
}

long long OdbcDatabase::ExecuteSql(const std::string& sql, const std::vector<std::string>& params) {
  OdbcHandle statement = NewStatement();
  std::vector<SQLLEN> lengths(params.size());
  for (std::size_t i = 0; i < params.size(); ++i) {
    lengths[i] = static_cast<SQLLEN>(params[i].size());
    SQLRETURN rc =
        SQLBindParameter(statement.get(), static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT,
                         SQL_C_CHAR, SQL_VARCHAR, std::max<SQLULEN>(1, params[i].size()), 0,
                         const_cast<SQLPOINTER>(static_cast<const void*>(params[i].data())),
                         lengths[i], &lengths[i]);
    CheckOdbc(rc, SQL_HANDLE_STMT, statement.get());
  }
  std::string text = NativeSql(sql);
  SQLRETURN rc = SQLExecDirect(statement.get(), reinterpret_cast<SQLCHAR*>(text.data()),
                               static_cast<SQLINTEGER>(text.size()));
  CheckOdbc(rc, SQL_HANDLE_STMT, statement.get());
  SQLLEN changed = -1;
  if (!SQL_SUCCEEDED(SQLRowCount(statement.get(), &changed))) changed = -1;
  CommitIfNoTransaction();
  return static_cast<long long>(changed);
}

void OdbcDatabase::ExecuteForKey(const std::string& sql, std::int32_t key) {
  ExecuteForKeys(sql, {key});
}

void OdbcDatabase::ExecuteForKeys(const std::string& sql, const std::vector<std::int32_t>& keys) {
  auto found = key_statements_.find(sql);
  if (found == key_statements_.end()) {
    KeyStatement statement{NewStatement(), std::vector<SQLINTEGER>(keys.size())};
    SQLHSTMT handle = statement.handle.get();
    std::string text = NativeSql(sql);
    CheckOdbc(SQLPrepare(handle, reinterpret_cast<SQLCHAR*>(text.data()),
                         static_cast<SQLINTEGER>(text.size())),
              SQL_HANDLE_STMT, handle);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      CheckOdbc(SQLBindParameter(handle, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT,
                                 SQL_C_SLONG, SQL_INTEGER, 10, 0, &statement.keys[i], 0, nullptr),
                SQL_HANDLE_STMT, handle);
    }
    found = key_statements_.emplace(sql, std::move(statement)).first;
  }
  KeyStatement& statement = found->second;
  if (statement.keys.size() != keys.size()) {
    throw DbError(SQL_ERROR, "The statement takes " + std::to_string(statement.keys.size()) +
                                 " keys, not " + std::to_string(keys.size()));
  }
  std::copy(keys.begin(), keys.end(), statement.keys.begin());
  SQLHSTMT handle = statement.handle.get();
  CheckOdbc(SQLExecute(handle), SQL_HANDLE_STMT, handle);
  // An action statement leaves no cursor; a driver may keep a result open.
  SQLFreeStmt(handle, SQL_CLOSE);
  CommitIfNoTransaction();
}

void OdbcDatabase::BeginTransaction() {
  if (!open_) throw NotOpen();
  if (autocommit_) {
    CheckOdbc(SQLSetConnectAttr(connection_.get(), SQL_ATTR_AUTOCOMMIT,
                                reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), SQL_IS_UINTEGER),
              SQL_HANDLE_DBC, connection_.get());
    autocommit_ = false;
  }
  in_transaction_ = true;
}

void OdbcDatabase::Commit() {
  if (!open_) throw NotOpen();
  CheckOdbc(SQLEndTran(SQL_HANDLE_DBC, connection_.get(), SQL_COMMIT), SQL_HANDLE_DBC,
            connection_.get());
  in_transaction_ = false;
  if (AsksForALostSessionAfterCommit(engine_)) {
    SQLUINTEGER dead = SQL_CD_FALSE;
    const SQLRETURN rc =
        SQLGetConnectAttr(connection_.get(), SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr);
    if (SQL_SUCCEEDED(rc) && dead == SQL_CD_TRUE) {
      throw DbError(SQL_ERROR,
                    "the connection to the server was lost: the transaction was not committed",
                    "08S01");
    }
  }
}

void OdbcDatabase::Rollback() {
  if (!open_ || !in_transaction_) return;
  const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, connection_.get(), SQL_ROLLBACK);
  in_transaction_ = false;
  if (SQL_SUCCEEDED(rc) || !RebeginsAfterFailedRollback(engine_)) return;
  // SQLite rolls a transaction back by itself when a write fails for a full
  // disk or an I/O error; the driver's ROLLBACK then fails, and the driver
  // goes on as if the transaction were still open, so that the statements
  // after it would each commit on their own. Opening the transaction the
  // driver believes in puts the two back in step; where the engine still
  // holds one, BEGIN fails and nothing changes.
  try {
    OdbcHandle statement = NewStatement();
    char begin[] = "BEGIN";
    SQLExecDirect(statement.get(), reinterpret_cast<SQLCHAR*>(begin), SQL_NTS);
  } catch (const DbError&) {
  }
}

void OdbcDatabase::CommitIfNoTransaction() {
  if (!open_ || autocommit_ || in_transaction_) return;
  CheckOdbc(SQLEndTran(SQL_HANDLE_DBC, connection_.get(), SQL_COMMIT), SQL_HANDLE_DBC,
            connection_.get());
}

std::string QueryValue(OdbcDatabase& session, const std::string& sql,
                       const std::vector<std::string>& params) {
  OdbcHandle statement = session.NewStatement();
  SQLHSTMT handle = statement.get();
  std::string text = sql;
  CheckOdbc(SQLPrepare(handle, reinterpret_cast<SQLCHAR*>(text.data()),
                       static_cast<SQLINTEGER>(text.size())),
            SQL_HANDLE_STMT, handle);
  std::vector<std::string> values = params;
  std::vector<SQLLEN> lengths(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    lengths[i] = static_cast<SQLLEN>(values[i].size());
    CheckOdbc(SQLBindParameter(handle, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT,
                               SQL_C_CHAR, SQL_VARCHAR, values[i].size() + 1, 0, values[i].data(),
                               static_cast<SQLLEN>(values[i].size()), &lengths[i]),
              SQL_HANDLE_STMT, handle);
  }
  CheckOdbc(SQLExecute(handle), SQL_HANDLE_STMT, handle);
  // SQL Server answers the DECLARE and EXEC with results of their own first.
  SQLRETURN fetched;
  while ((fetched = SQLFetch(handle)) == SQL_ERROR || fetched == SQL_NO_DATA) {
    if (fetched == SQL_ERROR) CheckOdbc(fetched, SQL_HANDLE_STMT, handle);
    const SQLRETURN more = SQLMoreResults(handle);
    if (more == SQL_NO_DATA) return std::string();
    CheckOdbc(more, SQL_HANDLE_STMT, handle);
  }
  char buffer[512] = {};
  SQLLEN length = 0;
  CheckOdbc(SQLGetData(handle, 1, SQL_C_CHAR, buffer, sizeof buffer, &length), SQL_HANDLE_STMT,
            handle);
  if (length == SQL_NULL_DATA) return std::string();
  return std::string(buffer);
}

}  // namespace palvo
