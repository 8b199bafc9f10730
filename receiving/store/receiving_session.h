#pragma once

#include <string>
#include <vector>

#include "core/datastore_config.h"
#include "core/odbc/odbc_database.h"
#include "core/status.h"

// Opening the receiving data store from the settings.
namespace palvo {

enum class ConnectForm { kExport, kImport };

// A server value split into the host and the port, when it names one:
// "host:port" (MariaDB/MySQL), "host,port" (SQL Server's own form) or
// "[v6 address]:port". A bare host, a bare IPv6 address or a port that is not
// a number from 1 to 65535 leaves the value whole and the port empty,
// so the driver keeps its default.
struct ServerAddress {
  std::string host;
  std::string port;
};
ServerAddress SplitServerValue(const std::string& server);

// A connect-string value as it stands, or, when it holds ';', '{' or '}',
// in braces with each '}' doubled.
std::string QuoteConnectValue(const std::string& value);

// The connect string of the form, values placed as they are except those
// holding ';', '{' or '}', which are braced with each '}' doubled. The
// import form names the user and the password with the keywords the driver
// reads (ImportLoginKeywords). A port in the server value goes to the driver as its
// own Port option (MariaDB Connector/ODBC and FreeTDS both read it).
std::string BuildConnectString(ConnectForm form, const DataStoreConfig& config);

// The connect string a session opens with: the form's, and for an SQLite
// store the driver's NoCreat option, since that driver would otherwise
// create an empty store where it finds none.
std::string SessionConnectString(ConnectForm form, const DataStoreConfig& config);

// Opens `database` with the form's connect string and sets the 90-second
// query time-out. Reports a failed open or a cancelled login. An SQLite store
// whose file does not exist fails the open as any other (a pass never
// creates a store), with a note naming the path. Returns 0 (the pass goes
// on, the session may be closed after a cancelled login) or -2.
Status OpenReceivingSession(OdbcDatabase& database, ConnectForm form,
                            const DataStoreConfig& config);

inline constexpr int kQueryTimeoutSeconds = 90;

// The names of the ODBC drivers the driver manager knows (odbcinst.ini), in
// its order; empty when it lists none.
std::vector<std::string> InstalledOdbcDrivers();

// The installed drivers as one text, each name quoted: "SQLite3", "MariaDB Unicode".
std::string DriverList(const std::vector<std::string>& drivers);

}  // namespace palvo
