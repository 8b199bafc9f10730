#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "receiving/store/receiving_session.h"
#include "tests/support/capture_sink.h"
#include "tests/support/settings_file.h"
#include "tests/support/temp_dir.h"

// An open whose driver value is empty. A test executable of its own: the
// driver manager reads ODBCSYSINI once per process, so the odbcinst.ini of
// this test must be in place before any other ODBC call.
namespace palvo::testing {
namespace {

// Sets an environment variable for the lifetime of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class ScopedWorkingDirectory {
 public:
  explicit ScopedWorkingDirectory(const std::string& path) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~ScopedWorkingDirectory() { std::filesystem::current_path(old_); }

 private:
  std::filesystem::path old_;
};

// The Driver= line of a section of the system's odbcinst.ini.
std::string InstalledDriverLibrary(const std::string& section) {
  std::ifstream ini("/etc/odbcinst.ini");
  bool inside = false;
  for (std::string line; std::getline(ini, line);) {
    if (!line.empty() && line[0] == '[') inside = line == "[" + section + "]";
    if (inside && line.rfind("Driver=", 0) == 0) return line.substr(7);
  }
  throw std::runtime_error("driver " + section + " not in /etc/odbcinst.ini");
}

bool DriverManagerConnects(const std::string& connect_string) {
  SQLHANDLE env = SQL_NULL_HANDLE;
  SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
  OdbcHandle environment(SQL_HANDLE_ENV, env);
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLHANDLE dbc = SQL_NULL_HANDLE;
  SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
  OdbcHandle connection(SQL_HANDLE_DBC, dbc);
  std::string text = connect_string;
  SQLRETURN rc = SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS,
                                  nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
  if (!SQL_SUCCEEDED(rc)) return false;
  SQLDisconnect(dbc);
  return true;
}

TEST(EmptyDriverTest, FailsWithoutTheDriverManagerChoosingOne) {
  TempDir ini;
  TempDir work;
  WriteFile(ini.File("odbcinst.ini"), "[SQLite3]\nDriver=" + InstalledDriverLibrary("SQLite3") +
                                          "\n\n[MariaDB Unicode]\nDriver=" +
                                          InstalledDriverLibrary("MariaDB Unicode") + "\n");
  ScopedEnv odbcsysini("ODBCSYSINI", ini.path());
  ScopedWorkingDirectory in_work(work.path());
  // The hazard is real here: given driver={}, the driver manager takes SQLite.
  ASSERT_TRUE(DriverManagerConnects("driver={};Database=" + ini.File("probe.db")));
  ASSERT_TRUE(FileExists(ini.File("probe.db")));

  SettingsFile empty({});
  DataStoreConfig config(kReceivingSettings);
  config.UID = "palvo";
  config.PWD = "se;cret}pw";
  for (ConnectForm form : {ConnectForm::kExport, ConnectForm::kImport}) {
    SCOPED_TRACE(form == ConnectForm::kExport ? "export" : "import");
    CaptureSink sink;
    OdbcDatabase db;
    EXPECT_EQ(OpenReceivingSession(db, form, config), -2);
    EXPECT_EQ(sink.boxes, (std::vector<std::string>{
                              "Palvo Conduit Open - Could not open Database",
                              "Source: Err=-1, Descr=No ODBC driver named in the connect string"}));
    for (const std::string& box : sink.boxes) EXPECT_EQ(box.find("cret"), std::string::npos) << box;
  }
  EXPECT_TRUE(std::filesystem::is_empty(work.path())) << "the driver manager chose a driver";
}

}  // namespace
}  // namespace palvo::testing
