#include <gtest/gtest.h>

#include "receiving/store/receiving_session.h"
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

TEST(ConnectStringTest, QuotingFollowsTheOdbcRule) {
  EXPECT_EQ(QuoteConnectValue(""), "");
  EXPECT_EQ(QuoteConnectValue("plain"), "plain");
  EXPECT_EQ(QuoteConnectValue("a;b"), "{a;b}");
  EXPECT_EQ(QuoteConnectValue("}}"), "{}}}}}");
  EXPECT_EQ(QuoteConnectValue("{x}"), "{{x}}}");
}

}  // namespace
}  // namespace palvo::testing
