#include "tests/support/engine.h"

#include <sstream>
#include <stdexcept>

namespace palvo::testing {
namespace {

// Reads one column of the current row as text, whatever its length.
std::string ColumnText(SQLHSTMT statement, SQLUSMALLINT column) {
  std::string value;
  char buffer[1024];
  for (;;) {
    SQLLEN indicator = 0;
    SQLRETURN rc = SQLGetData(statement, column, SQL_C_CHAR, buffer, sizeof buffer, &indicator);
    if (rc == SQL_NO_DATA) break;
    CheckOdbc(rc, SQL_HANDLE_STMT, statement);
    if (indicator == SQL_NULL_DATA) return "NULL";
    if (indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(sizeof buffer)) {
      value.append(buffer, sizeof buffer - 1);
      continue;
    }
    value.append(buffer, static_cast<std::size_t>(indicator));
    break;
  }
  return value;
}

}  // namespace

std::string EngineParamName(const ::testing::TestParamInfo<Engine>& info) {
  return EngineName(info.param);
}

std::vector<Engine> ServerEngines() {
  std::vector<Engine> engines;
  for (Engine engine : kAllEngines) {
    if (!Context(engine).StoreIsAFile()) engines.push_back(engine);
  }
  return engines;
}

std::string ReceivingSchemaFile(Engine engine) {
  return std::string(PALVO_SOURCE_DIR) + "/schema/receiving." + SchemaFilePart(engine) + ".sql";
}

TestStore::TestStore(Engine engine, bool with_schema)
    : engine_(engine), context_(Context(engine)), address_(context_.NewStore(dir_, with_schema)) {
  if (!db_.Open(ConnectString())) throw std::runtime_error("login to the test store was refused");
  if (with_schema && !address_.has_schema) ApplySchema(db_, ReceivingSchemaFile(engine));
}

TestStore::~TestStore() {
  db_.Close();
  context_.DropStore(address_);
}

std::map<std::string, std::string> TestStore::Settings() const {
  return {{"DBType", "MySQL"},
          {"MySQL_Driver", address_.driver},
          {"MySQL_Server", address_.server},
          {"MySQL_DB", address_.database},
          {"MySQL_UID", address_.uid},
          {"MySQL_PWD", address_.pwd}};
}

std::string TestStore::ConnectString() const { return context_.ConnectString(address_); }

void TestStore::AddRefusingTrigger(const std::string& name, const std::string& event,
                                   const std::string& table, const std::string& condition,
                                   const std::string& message) {
  for (const std::string& sql : context_.RefusingTrigger(name, event, table, condition, message)) {
    Exec(sql);
  }
}

void TestStore::DropTrigger(const std::string& name, const std::string& table) {
  Exec(context_.DropTrigger(name, table));
}

void TestStore::Exec(const std::string& sql) { db_.ExecuteSql(sql); }

std::vector<std::vector<std::string>> TestStore::Query(const std::string& sql) {
  return QueryRows(db_, sql);
}

std::vector<std::vector<std::string>> QueryRows(OdbcDatabase& db, const std::string& sql) {
  OdbcHandle statement = db.NewStatement();
  std::string text = db.NativeSql(sql);
  CheckOdbc(SQLExecDirect(statement.get(), reinterpret_cast<SQLCHAR*>(text.data()),
                          static_cast<SQLINTEGER>(text.size())),
            SQL_HANDLE_STMT, statement.get());
  SQLSMALLINT columns = 0;
  CheckOdbc(SQLNumResultCols(statement.get(), &columns), SQL_HANDLE_STMT, statement.get());
  std::vector<std::vector<std::string>> rows;
  for (;;) {
    SQLRETURN rc = SQLFetch(statement.get());
    if (rc == SQL_NO_DATA) break;
    CheckOdbc(rc, SQL_HANDLE_STMT, statement.get());
    std::vector<std::string>& row = rows.emplace_back();
    for (SQLUSMALLINT column = 1; column <= columns; ++column) {
      row.push_back(ColumnText(statement.get(), column));
    }
  }
  return rows;
}

std::string TestStore::QueryValue(const std::string& sql) {
  std::vector<std::vector<std::string>> rows = Query(sql);
  if (rows.empty() || rows.front().empty()) throw std::runtime_error("no value from: " + sql);
  return rows.front().front();
}

void ApplySchema(OdbcDatabase& db, const std::string& path) {
  std::string text = ReadFile(path);
  if (text.empty()) throw std::runtime_error("schema file missing or empty: " + path);
  std::string statement;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("--", 0) == 0) continue;
    statement += line + "\n";
    // A "$$"-quoted body holds semicolons of its own.
    std::size_t quotes = 0;
    for (std::size_t at = statement.find("$$"); at != std::string::npos;
         at = statement.find("$$", at + 2)) {
      ++quotes;
    }
    if (quotes % 2 == 0 && line.find(';') != std::string::npos) {
      db.ExecuteSql(statement);
      statement.clear();
    }
  }
  if (statement.find_first_not_of(" \t\r\n") != std::string::npos) db.ExecuteSql(statement);
}

}  // namespace palvo::testing
