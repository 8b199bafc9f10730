# Where the private PostgreSQL test server listens and how the tests log in.
# Sourced by scripts/mariadb-test-env.sh (so every script that knows the
# MariaDB servers knows this one too) and scripts/postgresql-test-server.
# The password is the MariaDB one: connect strings must carry ';' and '}'
# intact.
PALVO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# 127.0.0.4 by default; a tree that was given an address of its own for its
# MariaDB servers (PALVO_TEST_MYSQL_SERVER) puts this server there too, on
# a port none of them uses, so that trees side by side never meet.
export PALVO_TEST_PG_SERVER=${PALVO_TEST_PG_SERVER:-${PALVO_TEST_MYSQL_SERVER:-127.0.0.4}}
export PALVO_TEST_PG_PORT=${PALVO_TEST_PG_PORT:-5432}
# The home database; each test makes a database of its own besides it.
export PALVO_TEST_PG_DB=palvo_test
export PALVO_TEST_PG_UID=palvo
export PALVO_TEST_PG_PWD='pw;x}y'
export PALVO_TEST_PG_DRIVER='PostgreSQL Unicode'
# The server's files (data, log and socket): build/postgresql, or
# build/postgresql-PORT for a server on another port.
if [ "$PALVO_TEST_PG_PORT" = 5432 ]; then
  export PALVO_TEST_PG_DIR="$PALVO_ROOT/build/postgresql"
else
  export PALVO_TEST_PG_DIR="$PALVO_ROOT/build/postgresql-$PALVO_TEST_PG_PORT"
fi
