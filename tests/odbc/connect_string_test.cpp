#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <stdexcept>

#include "receiving/store/receiving_session.h"
#include "tests/support/capture_sink.h"
#include "tests/support/settings_file.h"

// The two connect-string forms built from the settings.
namespace palvo::testing {
namespace {

struct Values {
  std::string driver, server, db, uid, pwd;
};

DataStoreConfig ConfigOf(const Values& values) {
  SettingsFile empty({});  // no DBType: nothing is read, no box is shown
  DataStoreConfig config(kReceivingSettings);
  config.Driver = values.driver;
  config.Server = values.server;
  config.DB = values.db;
  config.UID = values.uid;
  config.PWD = values.pwd;
  return config;
}

struct ConnectCase {
  const char* name;
  Values values;
  const char* export_form;
  const char* import_form;
};

const ConnectCase kCases[] = {
    {"plain values stand as they are",
     {"MariaDB Unicode", "127.0.0.3", "palvo", "palvo", "secret"},
     "ODBC;driver={MariaDB Unicode};server=127.0.0.3;Database=palvo;UID=palvo;PWD=secret; "
     "option=128",
     "ODBC;Driver={MariaDB Unicode};Server=127.0.0.3;Database=palvo;User=palvo;Password=secret;"
     "UID=palvo;PWD=secret; option=128"},
    {"a password with ';' and '}' is braced, '}' doubled",
     {"MariaDB Unicode", "db.example", "palvo", "palvo", "pw;x}y"},
     "ODBC;driver={MariaDB Unicode};server=db.example;Database=palvo;UID=palvo;PWD={pw;x}}y}; "
     "option=128",
     "ODBC;Driver={MariaDB Unicode};Server=db.example;Database=palvo;User=palvo;"
     "Password={pw;x}}y};UID=palvo;PWD={pw;x}}y}; option=128"},
    {"'{' in any value is braced",
     {"MariaDB Unicode", "h{1}", "d{b", "u{", "{p"},
     "ODBC;driver={MariaDB Unicode};server={h{1}}};Database={d{b};UID={u{};PWD={{p}; option=128",
     "ODBC;Driver={MariaDB Unicode};Server={h{1}}};Database={d{b};User={u{};Password={{p};"
     "UID={u{};PWD={{p}; option=128"},
    {"blanks and '=' need no braces",
     {"SQLite3", "my host", "/tmp/a b=c.db", "u v", "p=q r"},
     "ODBC;driver={SQLite3};server=my host;Database=/tmp/a b=c.db;UID=u v;PWD=p=q r; option=128",
     "ODBC;Driver={SQLite3};Server=my host;Database=/tmp/a b=c.db;User=u v;Password=p=q r;"
     "UID=u v;PWD=p=q r; option=128"},
    {"a driver name with '}' has it doubled inside its braces",
     {"Odd}Driver", "s", "d", "u", "p"},
     "ODBC;driver={Odd}}Driver};server=s;Database=d;UID=u;PWD=p; option=128",
     "ODBC;Driver={Odd}}Driver};Server=s;Database=d;User=u;Password=p;UID=u;PWD=p; option=128"},
    {"an empty password leaves nothing after its keyword",
     {"MariaDB Unicode", "s", "d", "u", ""},
     "ODBC;driver={MariaDB Unicode};server=s;Database=d;UID=u;PWD=; option=128",
     "ODBC;Driver={MariaDB Unicode};Server=s;Database=d;User=u;Password=;UID=u;PWD=; option=128"},
    {"empty settings (DBType Access)",
     {"", "", "", "", ""},
     "ODBC;driver={};server=;Database=;UID=;PWD=; option=128",
     "ODBC;Driver={};Server=;Database=;User=;Password=;UID=;PWD=; option=128"},
    {"host:port gives the driver its Port option",
     {"MariaDB Unicode", "db.example:3307", "palvo", "palvo", "secret"},
     "ODBC;driver={MariaDB Unicode};server=db.example;Port=3307;Database=palvo;UID=palvo;"
     "PWD=secret; option=128",
     "ODBC;Driver={MariaDB Unicode};Server=db.example;Port=3307;Database=palvo;User=palvo;"
     "Password=secret;UID=palvo;PWD=secret; option=128"},
    {"host,port, SQL Server's own form, gives FreeTDS its Port option",
     {"FreeTDS", "sqlhost,1533", "Palvo", "sa", "pw"},
     "ODBC;driver={FreeTDS};server=sqlhost;Port=1533;Database=Palvo;UID=sa;PWD=pw; option=128",
     "ODBC;Driver={FreeTDS};Server=sqlhost;Port=1533;Database=Palvo;User=sa;Password=pw;UID=sa;"
     "PWD=pw; option=128"},
    {"FreeTDS reads UID and PWD in both forms",
     {"FreeTDS", "sqlhost", "Palvo", "sa", "Pa;ss"},
     "ODBC;driver={FreeTDS};server=sqlhost;Database=Palvo;UID=sa;PWD={Pa;ss}; option=128",
     "ODBC;Driver={FreeTDS};Server=sqlhost;Database=Palvo;User=sa;Password={Pa;ss};UID=sa;"
     "PWD={Pa;ss}; option=128"},
};

TEST(ConnectStringTest, BothFormsOfEverySetting) {
  for (const ConnectCase& c : kCases) {
    SCOPED_TRACE(c.name);
    DataStoreConfig config = ConfigOf(c.values);
    EXPECT_EQ(BuildConnectString(ConnectForm::kExport, config), c.export_form);
    EXPECT_EQ(BuildConnectString(ConnectForm::kImport, config), c.import_form);
  }
}

struct ServerCase {
  const char* value;
  const char* host;
  const char* port;
};

const ServerCase kServerCases[] = {
    {"db.example", "db.example", ""},
    {"db.example:3307", "db.example", "3307"},
    {"10.0.0.5,1433", "10.0.0.5", "1433"},
    {"sqlhost\\SALES", "sqlhost\\SALES", ""},  // a named instance keeps its own form
    {"[::1]:3307", "::1", "3307"},
    {"::1", "::1", ""},  // a bare IPv6 address has no port
    {"fe80::1:3307", "fe80::1:3307", ""},
    {"[::1]", "[::1]", ""},
    {"[]:3306", "[]:3306", ""},  // no host between the brackets
    {"host:", "host:", ""},
    {":3307", ":3307", ""},
    {"host:port", "host:port", ""},
    {"host:0", "host:0", ""},
    {"host:65535", "host", "65535"},
    {"host:65536", "host:65536", ""},
    {"host:-1", "host:-1", ""},
    {"a,b:3307", "a,b:3307", ""},
    {"", "", ""},
};

TEST(ConnectStringTest, ServerValueSplitsIntoHostAndPort) {
  for (const ServerCase& c : kServerCases) {
    SCOPED_TRACE(c.value);
    ServerAddress address = SplitServerValue(c.value);
    EXPECT_EQ(address.host, c.host);
    EXPECT_EQ(address.port, c.port);
  }
}

TEST(ConnectStringTest, QuotingFollowsTheOdbcRule) {
  EXPECT_EQ(QuoteConnectValue(""), "");
  EXPECT_EQ(QuoteConnectValue("plain"), "plain");
  EXPECT_EQ(QuoteConnectValue("a;b"), "{a;b}");
  EXPECT_EQ(QuoteConnectValue("}}"), "{}}}}}");
  EXPECT_EQ(QuoteConnectValue("{x}"), "{{x}}}");
}

std::string RequireEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) {
    throw std::runtime_error(std::string(name) +
                             " is not set: source scripts/mariadb-test-env.sh first");
  }
  return value;
}

// The settings of the test servers' own database, with `server` as the
// server value, read as a pass reads them.
DataStoreConfig ConfigForServer(const std::string& server) {
  SettingsFile file({{"DBType", "MySQL"},
                     {"MySQL_Driver", RequireEnv("PALVO_TEST_MYSQL_DRIVER")},
                     {"MySQL_Server", server},
                     {"MySQL_DB", RequireEnv("PALVO_TEST_MYSQL_DB")},
                     {"MySQL_UID", RequireEnv("PALVO_TEST_MYSQL_UID")},
                     {"MySQL_PWD", RequireEnv("PALVO_TEST_MYSQL_PWD")}});
  return DataStoreConfig(kReceivingSettings);
}

// The port the server of an open session listens on.
long ServerPort(OdbcDatabase& db) {
  OdbcHandle statement = db.NewStatement();
  std::string sql = "SELECT @@port";
  CheckOdbc(SQLExecDirect(statement.get(), reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS),
            SQL_HANDLE_STMT, statement.get());
  CheckOdbc(SQLFetch(statement.get()), SQL_HANDLE_STMT, statement.get());
  SQLINTEGER port = 0;
  SQLLEN indicator = 0;
  CheckOdbc(SQLGetData(statement.get(), 1, SQL_C_SLONG, &port, 0, &indicator), SQL_HANDLE_STMT,
            statement.get());
  return port;
}

// Both test servers run on one address: the default port and a second one.
TEST(ServerPortTest, ServerValueWithPortReachesThatServer) {
  const std::string host = RequireEnv("PALVO_TEST_MYSQL_SERVER");
  const std::string second = RequireEnv("PALVO_TEST_MYSQL_SECOND_PORT");
  struct Case {
    std::string server;
    long port;
  };
  const Case cases[] = {
      {host, 3306}, {host + ":" + second, std::stol(second)}, {host + ":3306", 3306}};
  for (ConnectForm form : {ConnectForm::kExport, ConnectForm::kImport}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.server);
      CaptureSink reports;
      OdbcDatabase db;
      ASSERT_EQ(OpenReceivingSession(db, form, ConfigForServer(c.server)), status::kOk)
          << (reports.boxes.empty() ? "" : reports.boxes.back());
      ASSERT_TRUE(db.IsOpen());
      EXPECT_EQ(ServerPort(db), c.port);
    }
  }
}

TEST(ServerPortTest, PortWhereNoServerListensFailsTheOpen) {
  // The second server's port plus one: nothing listens there on this address.
  const std::string server =
      RequireEnv("PALVO_TEST_MYSQL_SERVER") + ":" +
      std::to_string(std::stol(RequireEnv("PALVO_TEST_MYSQL_SECOND_PORT")) + 1);
  CaptureSink reports;
  OdbcDatabase db;
  EXPECT_EQ(OpenReceivingSession(db, ConnectForm::kImport, ConfigForServer(server)),
            status::kOpenSession);
  EXPECT_FALSE(db.IsOpen());
}

}  // namespace
}  // namespace palvo::testing
