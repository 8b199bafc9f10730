# Where the private test server listens and how the tests log in. Sourced by
# scripts/test and scripts/mariadb-test-server. The password holds ';' and '}'
# on purpose: connect strings must carry it intact.
PALVO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# A developer running several trees at once gives each its own address.
export PALVO_TEST_MYSQL_SERVER=${PALVO_TEST_MYSQL_SERVER:-127.0.0.3}
export PALVO_TEST_MYSQL_DB=palvo_test
export PALVO_TEST_MYSQL_UID=palvo
export PALVO_TEST_MYSQL_PWD='pw;x}y'
export PALVO_TEST_MYSQL_DRIVER='MariaDB Unicode'
MARIADB_DIR="$PALVO_ROOT/build/mariadb"
export PALVO_TEST_MYSQL_SOCKET="$MARIADB_DIR/mysqld.sock"
