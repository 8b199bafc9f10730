#include <functional>
#include <string>
#include <vector>

#include "tests/support/engine.h"
#include "tests/support/engine_context.h"

// The store tests on PostgreSQL: a database of the test's own on the private
// test server (PALVO_TEST_PG_*, scripts/postgresql-test-server), through
// psqlODBC. A store with the receiving tables is copied from a template
// database that holds them, made once for each version of the schema file:
// a copy costs the server far less than running the schema's statements.
namespace palvo::testing {
namespace {

std::string Port() { return RequireEnv("PALVO_TEST_PG_PORT"); }

StoreAddress Home() {
  StoreAddress home;
  home.driver = RequireEnv("PALVO_TEST_PG_DRIVER");
  const std::string host = RequireEnv("PALVO_TEST_PG_SERVER");
  // The settings' form: "host", or "host:port" off the default port.
  home.server = Port() == "5432" ? host : host + ":" + Port();
  home.uid = RequireEnv("PALVO_TEST_PG_UID");
  home.pwd = RequireEnv("PALVO_TEST_PG_PWD");
  home.database = RequireEnv("PALVO_TEST_PG_DB");
  return home;
}

std::string ConnectTo(const StoreAddress& store) {
  const std::string host = store.server.substr(0, store.server.find(':'));
  return ServerConnectString(store.driver, host, store.database, store.uid, store.pwd) +
         ";Port=" + Port();
}

void OpenAdmin(OdbcDatabase& admin) {
  if (!admin.Open(ConnectTo(Home()))) {
    throw std::runtime_error("login to the PostgreSQL test server was refused");
  }
}

// The template database of the receiving tables: palvo_tpl_<hash of the
// schema file>. Made where it is missing, under a name of its own first and
// renamed when complete, so that test processes running side by side never
// copy one half made; the one that loses the race drops its own.
std::string SchemaTemplate(OdbcDatabase& admin) {
  static std::string name;
  if (!name.empty()) return name;
  const std::string schema = ReceivingSchemaFile(Engine::kPostgreSQL);
  const std::string wanted =
      "palvo_tpl_" + std::to_string(std::hash<std::string>{}(ReadFile(schema)) % 1000000007);
  const std::string exists = "SELECT COUNT(*) FROM pg_database WHERE datname = '" + wanted + "'";
  auto missing = [&] { return QueryRows(admin, exists).at(0).at(0) == "0"; };
  if (missing()) {
    const std::string draft = UniqueDatabaseName() + "_tpl";
    admin.ExecuteSql("CREATE DATABASE " + draft + " TEMPLATE template0");
    {
      StoreAddress address = Home();
      address.database = draft;
      OdbcDatabase db;
      if (!db.Open(ConnectTo(address))) throw std::runtime_error("login to the template refused");
      ApplySchema(db, schema);
    }
    try {
      admin.ExecuteSql("ALTER DATABASE " + draft + " RENAME TO " + wanted);
    } catch (const DbError&) {
      admin.ExecuteSql("DROP DATABASE IF EXISTS " + draft + " WITH (FORCE)");
      if (missing()) throw;
    }
  }
  name = wanted;
  return name;
}

class PostgreSql final : public EngineContext {
 public:
  StoreAddress NewStore(const TempDir&, bool with_schema) const override {
    StoreAddress store = Home();
    store.database = UniqueDatabaseName();
    OdbcDatabase admin;
    OpenAdmin(admin);
    const std::string from = with_schema ? SchemaTemplate(admin) : "template0";
    admin.ExecuteSql("CREATE DATABASE " + store.database + " TEMPLATE " + from +
                     " STRATEGY FILE_COPY");
    store.has_schema = with_schema;
    return store;
  }
  void DropStore(const StoreAddress& store) const override {
    try {
      OdbcDatabase admin;
      OpenAdmin(admin);
      admin.ExecuteSql("DROP DATABASE IF EXISTS " + store.database + " WITH (FORCE)");
    } catch (const std::exception&) {
      // A database left behind is harmless; its name is unique.
    }
  }
  std::string ConnectString(const StoreAddress& store) const override { return ConnectTo(store); }
  ClientCommand Client(const StoreAddress& store) const override {
    return {{"psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-h",
             store.server.substr(0, store.server.find(':')), "-p", Port(), "-U", store.uid, "-d",
             store.database},
            {{"PGPASSWORD", store.pwd}}};
  }

  bool StoreIsAFile() const override { return false; }
  std::string MissingStore(const TempDir&) const override { return "palvo_no_such_db"; }
  std::string MissingStoreText() const override {
    return "database \"palvo_no_such_db\" does not exist";
  }
  std::string StoreCheckName() const override { return "collation"; }
  std::vector<std::string> LookupCollationFault() const override {
    return {
        "CREATE COLLATION IF NOT EXISTS palvo_any_case (provider = icu, locale = "
        "'und-u-ks-level2', deterministic = false)",
        "ALTER TABLE vendor ALTER COLUMN ID TYPE VARCHAR(255) COLLATE palvo_any_case"};
  }
  std::string LookupCollationFaultLine() const override {
    return "FAILED  collation: vendor.id is palvo_any_case; the lookups need varchar with a "
           "deterministic collation";
  }

  std::string KeyColumnType() const override {
    return "INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY";
  }
  std::string DateTimeType() const override { return "TIMESTAMP(0)"; }
  std::string TableOptions() const override { return ""; }
  std::vector<std::string> RefusingTrigger(const std::string& name, const std::string& event,
                                           const std::string& table, const std::string& condition,
                                           const std::string& message) const override {
    return {"CREATE FUNCTION " + name +
                "_check() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF " + condition +
                " THEN RAISE EXCEPTION '" + message + "'; END IF; RETURN NEW; END $$",
            "CREATE TRIGGER " + name + " BEFORE " + event + " ON " + table +
                " FOR EACH ROW EXECUTE FUNCTION " + name + "_check()"};
  }
  std::string DropTrigger(const std::string& name, const std::string& table) const override {
    return "DROP TRIGGER " + name + " ON " + table;
  }
  std::string IndexCountQuery(const std::string& name) const override {
    return "SELECT COUNT(*) FROM pg_indexes WHERE indexname = lower('" + name + "')";
  }

  void EndSessionFromTheServer(OdbcDatabase& session) const override {
    try {
      session.ExecuteSql("SELECT pg_terminate_backend(pg_backend_pid())");
    } catch (const DbError&) {
    }
  }
  std::string SessionIdQuery() const override { return "SELECT pg_backend_pid()"; }
  std::string KillSessionSql(const std::string& id) const override {
    return "SELECT pg_terminate_backend(" + id + ")";
  }
  std::string SleepQuery(int seconds) const override {
    return "SELECT pg_sleep(" + std::to_string(seconds) + ")";
  }
  std::string StatementTimeoutQuery() const override {
    return "SELECT CAST(setting AS INTEGER) / 1000 FROM pg_settings WHERE name = "
           "'statement_timeout'";
  }
  std::string HoldLockSql(const std::string& name) const override {
    return "SELECT pg_advisory_lock(hashtext('" + name + "'))";
  }
  std::string ReleaseLockSql(const std::string& name) const override {
    return "SELECT pg_advisory_unlock(hashtext('" + name + "'))";
  }
  std::string PreparedCountQuery() const override { return ""; }

  bool RefusesInvalidUtf8() const override { return true; }
  bool KeepsImpossibleDates() const override { return false; }
  std::string AllowImpossibleDatesSql() const override { return ""; }
};

}  // namespace

const EngineContext& PostgreSqlEngineContext() {
  static const PostgreSql context;
  return context;
}

}  // namespace palvo::testing
