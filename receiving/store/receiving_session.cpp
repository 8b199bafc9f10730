#include "receiving/store/receiving_session.h"

#include <filesystem>
#include <system_error>

#include "core/odbc/cluster_node.h"
#include "core/odbc/dialect.h"
#include "core/report.h"
#include "core/text.h"
#include "receiving/store/failure_report.h"

namespace palvo {
namespace {

std::string DoubleClosingBraces(const std::string& value) {
  std::string out;
  for (char c : value) {
    out.push_back(c);
    if (c == '}') out.push_back('}');
  }
  return out;
}

// A TCP port: 1 to 65535, digits only.
bool IsPortNumber(const std::string& text) {
  if (text.empty() || text.size() > 5) return false;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= 65535;
}

// A driver name the driver manager does not know is the likeliest cause of a
// failed open: say so, and which names it does know.
void NoteIfDriverNotInstalled(const std::string& driver) {
  // An empty name has its own box already.
  if (driver.empty()) return;
  const std::vector<std::string> drivers = InstalledOdbcDrivers();
  for (const std::string& name : drivers) {
    if (name == driver) return;
  }
  Note("ODBC driver \"" + driver + "\" is not installed; installed drivers: " +
       (drivers.empty() ? std::string("none") : DriverList(drivers)) +
       "; set MySQL_Driver or MSSQL_Driver in the settings file to one of them");
}

}  // namespace

ServerAddress SplitServerValue(const std::string& server) {
  // "[v6 address]:port" keeps the address without its brackets.
  if (server.size() > 2 && server.front() == '[') {
    std::string::size_type close = server.find(']');
    // "[]:3306" names no host: the value stays whole.
    if (close != std::string::npos && close > 1 && close + 1 < server.size() &&
        server[close + 1] == ':' && IsPortNumber(server.substr(close + 2))) {
      return {server.substr(1, close - 1), server.substr(close + 2)};
    }
    return {server, ""};
  }
  std::string::size_type separator = server.find_last_of(":,");
  if (separator == std::string::npos || separator == 0) return {server, ""};
  std::string host = server.substr(0, separator);
  std::string port = server.substr(separator + 1);
  // A bare IPv6 address holds several ':' and no port.
  if (!IsPortNumber(port) || host.find_first_of(":,") != std::string::npos) return {server, ""};
  return {host, port};
}

std::vector<std::string> InstalledOdbcDrivers() {
  std::vector<std::string> drivers;
  SQLHENV raw = SQL_NULL_HENV;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &raw))) return drivers;
  OdbcHandle environment(SQL_HANDLE_ENV, raw);
  SQLSetEnvAttr(raw, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLCHAR name[512];
  SQLCHAR attributes[2048];
  SQLSMALLINT name_length = 0;
  SQLSMALLINT attributes_length = 0;
  SQLUSMALLINT direction = SQL_FETCH_FIRST;
  while (SQL_SUCCEEDED(SQLDrivers(raw, direction, name, sizeof name, &name_length, attributes,
                                  sizeof attributes, &attributes_length))) {
    drivers.emplace_back(reinterpret_cast<const char*>(name));
    direction = SQL_FETCH_NEXT;
  }
  return drivers;
}

std::string DriverList(const std::vector<std::string>& drivers) {
  std::string list;
  for (const std::string& name : drivers) {
    if (!list.empty()) list += ", ";
    list += "\"" + name + "\"";
  }
  return list;
}

std::string QuoteConnectValue(const std::string& value) {
  if (value.find_first_of(";{}") == std::string::npos) return value;
  return "{" + DoubleClosingBraces(value) + "}";
}

std::string BuildConnectString(ConnectForm form, const DataStoreConfig& config) {
  // The driver stands in braces in both forms already.
  const std::string driver = "{" + DoubleClosingBraces(config.Driver) + "}";
  const ServerAddress address = SplitServerValue(config.Server);
  const std::string server = QuoteConnectValue(address.host);
  const std::string port = address.port.empty() ? "" : ";Port=" + address.port;
  const std::string db = QuoteConnectValue(config.DB);
  const std::string uid = QuoteConnectValue(config.UID);
  const std::string pwd = QuoteConnectValue(config.PWD);
  if (form == ConnectForm::kExport) {
    return "ODBC;driver=" + driver + ";server=" + server + port + ";Database=" + db +
           ";UID=" + uid + ";PWD=" + pwd + "; option=128";
  }
  const LoginKeywords login = ImportLoginKeywords(config.Driver);
  std::string text = "ODBC;Driver=" + driver + ";Server=" + server + port + ";Database=" + db;
  if (login.user_and_password) text += ";User=" + uid + ";Password=" + pwd;
  if (login.uid_and_pwd) text += ";UID=" + uid + ";PWD=" + pwd;
  return text + "; option=128";
}

std::string SessionConnectString(ConnectForm form, const DataStoreConfig& config) {
  std::string text = BuildConnectString(form, config);
  if (IsSqliteDriver(config.Driver)) text += ";NoCreat=1";
  return text + SessionOptions(config.Driver);
}

Status OpenReceivingSession(OdbcDatabase& database, ConnectForm form,
                            const DataStoreConfig& config) {
  std::error_code unknown;
  if (IsSqliteDriver(config.Driver) && !std::filesystem::exists(config.DB, unknown) && !unknown) {
    database.Close();
    Report("Palvo Conduit Open - Could not open Database");
    Report(SourceText(DbError(SQL_ERROR, "the database file does not exist")));
    Note("the SQLite store " + config.DB +
         " (MySQL_DB) does not exist, and no pass creates one: correct MySQL_DB, or create the "
         "store from schema/receiving.sqlite.sql");
    return status::kOpenSession;
  }
  try {
    if (!database.Open(SessionConnectString(form, config))) {
      Report("Palvo: login failure. Driver=" + config.Driver + ", Database=" + config.DB +
             ", UID=" + config.UID + ", Password provided: yes");
    }
    database.SetQueryTimeout(kQueryTimeoutSeconds);
  } catch (const UnsupportedEngineError& error) {
    Report("Palvo Conduit Open - Could not open Database");
    Report(SourceText(error));
    Note(error.Text() + " (MySQL_Driver \"" + config.Driver + "\"): nothing was read or written");
    return status::kOpenSession;
  } catch (const DbError& error) {
    database.Close();
    Report("Palvo Conduit Open - Could not open Database");
    Report(SourceText(error));
    NoteIfDriverNotInstalled(config.Driver);
    return status::kOpenSession;
  }
  // A cluster node that is not ready would refuse the pass's first
  // statement: the pass stops at its open instead, before its files are
  // touched.
  if (database.IsOpen()) {
    if (const std::optional<std::string> state = NodeNotReadyState(database)) {
      database.Close();
      Report("Palvo Conduit Open - Could not open Database");
      Note(NodeNotReadyNote(config.Server, *state));
      return status::kOpenSession;
    }
  }
  return status::kOk;
}

}  // namespace palvo
