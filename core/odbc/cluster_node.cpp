#include "core/odbc/cluster_node.h"

#include <utility>
#include <vector>

#include "core/text.h"

namespace palvo {
namespace {

// The name and value of each row the node's state query gives. Throws
// DbError.
std::vector<std::pair<std::string, std::string>> StateRows(OdbcDatabase& session,
                                                           const std::string& sql) {
  OdbcHandle statement = session.NewStatement();
  std::string text = sql;
  CheckOdbc(SQLExecDirect(statement.get(), reinterpret_cast<SQLCHAR*>(text.data()),
                          static_cast<SQLINTEGER>(text.size())),
            SQL_HANDLE_STMT, statement.get());
  std::vector<std::pair<std::string, std::string>> rows;
  for (;;) {
    const SQLRETURN fetched = SQLFetch(statement.get());
    if (fetched == SQL_NO_DATA) break;
    CheckOdbc(fetched, SQL_HANDLE_STMT, statement.get());
    std::pair<std::string, std::string> row;
    for (SQLUSMALLINT column = 1; column <= 2; ++column) {
      char buffer[256] = {};
      SQLLEN length = 0;
      CheckOdbc(SQLGetData(statement.get(), column, SQL_C_CHAR, buffer, sizeof buffer, &length),
                SQL_HANDLE_STMT, statement.get());
      (column == 1 ? row.first : row.second) = length == SQL_NULL_DATA ? "" : buffer;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

std::optional<std::string> NodeNotReadyState(OdbcDatabase& session) {
  if (!session.cluster_node()) return std::nullopt;
  const NodeStateSql sql = NodeStateOf(session.engine());
  if (sql.query.empty()) return std::nullopt;
  std::string state;
  bool ready = false;
  bool primary = false;
  try {
    for (const auto& [name, value] : StateRows(session, sql.query)) {
      state += (state.empty() ? "" : ", ") + name + " is " + value;
      if (EqualsIgnoringCase(name, sql.ready_variable)) ready = EqualsIgnoringCase(value, "ON");
      if (EqualsIgnoringCase(name, sql.component_variable)) {
        primary = EqualsIgnoringCase(value, "Primary");
      }
    }
  } catch (const DbError& error) {
    return "its state cannot be read: " + error.Text();
  }
  if (ready && primary) return std::nullopt;
  return state.empty() ? std::string("the node does not say its state") : state;
}

std::string NodeNotReadyNote(const std::string& server, const std::string& state) {
  return "the server " + server + " is a cluster node that is not ready (" + state +
         "): it refuses every statement, so nothing was read or written; bring the node back "
         "into its cluster, or set MySQL_Server to a node that is ready";
}

}  // namespace palvo
