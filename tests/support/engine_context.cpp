#include "tests/support/engine_context.h"

#include <atomic>
#include <cstdlib>
#include <random>
#include <sstream>
#include <stdexcept>

#include "core/platform/process.h"
#include "receiving/store/receiving_session.h"

namespace palvo::testing {

const EngineContext& Context(Engine engine) {
  switch (engine) {
    case Engine::kSQLite:
      return SqliteEngineContext();
    case Engine::kMariaDB:
      return MariaDbEngineContext();
    case Engine::kPostgreSQL:
      return PostgreSqlEngineContext();
    case Engine::kMySQL:
    case Engine::kSqlServer:
      break;
  }
  throw std::logic_error(std::string("the tests do not run on ") + EngineName(engine));
}

std::string RequireEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) {
    throw std::runtime_error(std::string(name) +
                             " is not set: source scripts/mariadb-test-env.sh first");
  }
  return value;
}

std::string UniqueDatabaseName() {
  static std::atomic<int> counter{0};
  std::random_device random;
  std::ostringstream name;
  name << "palvo_t_" << ProcessId() << "_" << counter++ << "_" << std::hex << random();
  return name.str();
}

std::string ServerConnectString(const std::string& driver, const std::string& server,
                                const std::string& database, const std::string& uid,
                                const std::string& pwd) {
  return "Driver={" + driver + "};Server=" + QuoteConnectValue(server) +
         ";Database=" + QuoteConnectValue(database) + ";UID=" + QuoteConnectValue(uid) +
         ";PWD=" + QuoteConnectValue(pwd);
}

}  // namespace palvo::testing
