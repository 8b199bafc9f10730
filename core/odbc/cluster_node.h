#pragma once

#include <optional>
#include <string>

#include "core/odbc/odbc_database.h"

// A session on a Galera cluster node that is not ready (outside the primary
// component, still joining): it takes the login and refuses every statement
// on a table with error 1047, so a pass on it is refused at its open, before
// anything is read or written.
namespace palvo {

// The node's state when the session is on a cluster node that is not ready
// ("wsrep_ready is OFF, wsrep_cluster_status is non-Primary, ..."); nullopt
// on a ready node and on any session that is no cluster node. A state that
// cannot be read counts as not ready.
std::optional<std::string> NodeNotReadyState(OdbcDatabase& session);

// What a pass refused on such a node says: the node, its state, and what to
// do.
std::string NodeNotReadyNote(const std::string& server, const std::string& state);

}  // namespace palvo
