# Where the private test servers listen and how the tests log in. Sourced by
# scripts/test and scripts/mariadb-test-server. The password holds ';' and '}'
# on purpose: connect strings must carry it intact.
PALVO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# The PostgreSQL test server (scripts/postgresql-test-server); before the
# default address below, as that server takes an address given here.
source "$PALVO_ROOT/scripts/postgresql-test-env.sh"
# A developer running several trees at once gives each its own address.
export PALVO_TEST_MYSQL_SERVER=${PALVO_TEST_MYSQL_SERVER:-127.0.0.3}
export PALVO_TEST_MYSQL_DB=palvo_test
export PALVO_TEST_MYSQL_UID=palvo
export PALVO_TEST_MYSQL_PWD='pw;x}y'
export PALVO_TEST_MYSQL_DRIVER='MariaDB Unicode'
# The port of the server that scripts/mariadb-test-server starts: 3306 by
# default; another port (PALVO_TEST_MYSQL_PORT) gets a server of its own,
# with its own data under build/mariadb-PORT.
export PALVO_TEST_MYSQL_PORT=${PALVO_TEST_MYSQL_PORT:-3306}
# The second test server, on a port that is not the default: the tests of a
# server value "host:port" reach it.
export PALVO_TEST_MYSQL_SECOND_PORT=3307
if [ "$PALVO_TEST_MYSQL_PORT" = 3306 ]; then
  MARIADB_DIR="$PALVO_ROOT/build/mariadb"
else
  MARIADB_DIR="$PALVO_ROOT/build/mariadb-$PALVO_TEST_MYSQL_PORT"
fi
export PALVO_TEST_MYSQL_SOCKET="$MARIADB_DIR/mysqld.sock"
# The Galera node that is up but not ready (scripts/galera-test-node): its
# client port, its group port, a group port no node listens on, and its
# database of receiving tables.
export PALVO_TEST_GALERA_PORT=3308
export PALVO_TEST_GALERA_GROUP_PORT=4567
export PALVO_TEST_GALERA_ABSENT_PORT=4569
export PALVO_TEST_GALERA_DB=palvo_galera
# The three-node Galera cluster (scripts/galera-test-cluster): one loopback
# address a node, each with its client, group, incremental state transfer
# and full state transfer (rsync) port.
export PALVO_TEST_GALERA_NODES=${PALVO_TEST_GALERA_NODES:-"127.0.0.5 127.0.0.6 127.0.0.7"}
export PALVO_TEST_GALERA_CLIENT_PORT=3306
export PALVO_TEST_GALERA_IST_PORT=4568
export PALVO_TEST_GALERA_SST_PORT=4444
