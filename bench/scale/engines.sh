# The stores of bench/scale/run and the engines' own bulk paths it sets the
# product beside, one group of functions per engine; the runner calls them
# as "<what>_<engine>". Each store is named by the runner; $work is its
# scratch folder, $root the source tree. Sourced, not run.
#
#   store_new_E NAME SCHEMA      an empty store made from the schema file
#   store_sql_E NAME             runs the SQL on standard input
#   store_drop_E NAME
#   store_settings_E NAME        the registry values that reach the store
#   store_dump_E NAME TABLE FILE the table's rows as the engine's bulk load reads them
#   anchor_import_E NAME DIR     bulk-loads DIR/<table> for every table of
#                                $anchor_tables into the store (timed)
#   anchor_export_E NAME FILE    the receipts to FILE with one ordered join (timed)

anchor_tables="vendor item vendoritem customer customeritem"

# The receipts in export order with the vendor, user and item they name: what
# a user would pull out with one query instead of the export.
anchor_export_sql="select h.*, v.ID, u.ElementText, l.*, i.ID, d.*
  from header002 h
  join line002 l on l.HeaderID = h.UniqueID
  join detail002 d on d.HeaderID = l.HeaderID and d.Line = l.Line
  left join vendor v on v.UniqueID = h.VendorID
  left join config u on u.ConfigID = 257 and u.ElementID = h.UserID
  left join item i on i.UniqueID = l.ItemID
  where h.Status = 0
  order by h.UniqueID, l.Line, d.Detail"

# Writes a registry value; only \ and " are escaped.
reg_value() { printf '"%s"="%s"\r\n' "$1" "$(printf '%s' "$2" | sed 's/[\\"]/\\&/g')"; }

# ---------------------------------------------------------------- SQLite
# A store is a file; the bulk path is the sqlite3 shell's .import.

store_new_sqlite() {
  rm -f "$work/$1.db"
  sqlite3 -bail "$work/$1.db" <"$2"
}
store_sql_sqlite() { sqlite3 -bail "$work/$1.db"; }
store_drop_sqlite() { rm -f "$work/$1.db"; }
store_settings_sqlite() {
  reg_value DBType MySQL
  reg_value MySQL_Driver SQLite3
  reg_value MySQL_Server localhost
  reg_value MySQL_DB "$work/$1.db"
  reg_value MySQL_UID palvo
  reg_value MySQL_PWD ""
}
store_dump_sqlite() { sqlite3 -ascii "$work/$1.db" "select * from $2" >"$3"; }
anchor_import_sqlite() {
  local table
  for table in $anchor_tables; do printf '.import %s %s\n' "$2/$table" "$table"; done |
    sqlite3 -bail -ascii "$work/$1.db"
}
anchor_export_sqlite() { sqlite3 "$work/$1.db" "$anchor_export_sql" >"$2"; }

# ---------------------------------------------------------------- MariaDB
# A store is a database on the test server at $bench_mysql_host:$bench_mysql_port;
# the bulk path is LOAD DATA LOCAL INFILE through the mariadb client.

mariadb_client() {
  MYSQL_PWD="$PALVO_TEST_MYSQL_PWD" mariadb --no-defaults -h "$bench_mysql_host" \
    -P "$bench_mysql_port" -u "$PALVO_TEST_MYSQL_UID" "$@"
}
store_new_mariadb() {
  mariadb_client -e "DROP DATABASE IF EXISTS \`$1\`; CREATE DATABASE \`$1\`"
  mariadb_client "$1" <"$2"
}
store_sql_mariadb() { mariadb_client "$1"; }
store_drop_mariadb() { mariadb_client -e "DROP DATABASE IF EXISTS \`$1\`"; }
store_settings_mariadb() {
  reg_value DBType MySQL
  reg_value MySQL_Driver "$PALVO_TEST_MYSQL_DRIVER"
  reg_value MySQL_Server "$bench_mysql_host:$bench_mysql_port"
  reg_value MySQL_DB "$1"
  reg_value MySQL_UID "$PALVO_TEST_MYSQL_UID"
  reg_value MySQL_PWD "$PALVO_TEST_MYSQL_PWD"
}
# Batch output escapes tab, newline and backslash as LOAD DATA reads them;
# only NULL needs its load form (the generated rows hold no text "NULL").
store_dump_mariadb() {
  mariadb_client -N -B --quick "$1" -e "select * from \`$2\`" |
    awk 'BEGIN { FS = OFS = "\t" } { for (i = 1; i <= NF; ++i) if ($i == "NULL") $i = "\\N"; print }' >"$3"
}
anchor_import_mariadb() {
  local table
  for table in $anchor_tables; do
    printf "LOAD DATA LOCAL INFILE '%s' INTO TABLE \`%s\`;\n" "$2/$table" "$table"
  done | mariadb_client --local-infile=1 "$1"
}
anchor_export_mariadb() { mariadb_client -N -B --quick "$1" -e "$anchor_export_sql" >"$2"; }

# ---------------------------------------------------------------- PostgreSQL
# A store is a database on the PostgreSQL test server (PALVO_TEST_PG_*,
# scripts/postgresql-test-server); the bulk path is COPY ... FROM STDIN
# through psql. The tables' names are unquoted, so lower case.

psql_client() {
  PGPASSWORD="$PALVO_TEST_PG_PWD" PGOPTIONS="-c client_min_messages=warning" psql -X -q -v ON_ERROR_STOP=1 -h "$PALVO_TEST_PG_SERVER" \
    -p "$PALVO_TEST_PG_PORT" -U "$PALVO_TEST_PG_UID" "$@"
}
store_new_postgresql() {
  psql_client -d "$PALVO_TEST_PG_DB" -c "DROP DATABASE IF EXISTS \"$1\" WITH (FORCE)" \
    -c "CREATE DATABASE \"$1\""
  psql_client -d "$1" -f "$2" >/dev/null
}
store_sql_postgresql() { psql_client -d "$1" -At; }
store_drop_postgresql() {
  psql_client -d "$PALVO_TEST_PG_DB" -c "DROP DATABASE IF EXISTS \"$1\" WITH (FORCE)"
}
store_settings_postgresql() {
  reg_value DBType MySQL
  reg_value MySQL_Driver "$PALVO_TEST_PG_DRIVER"
  reg_value MySQL_Server "$PALVO_TEST_PG_SERVER:$PALVO_TEST_PG_PORT"
  reg_value MySQL_DB "$1"
  reg_value MySQL_UID "$PALVO_TEST_PG_UID"
  reg_value MySQL_PWD "$PALVO_TEST_PG_PWD"
}
# COPY's text format, as COPY FROM reads it back.
store_dump_postgresql() { psql_client -d "$1" -c "\\copy $2 to '$3'"; }
anchor_import_postgresql() {
  local table
  for table in $anchor_tables; do
    printf "\\copy %s from '%s'\n" "$table" "$2/$table"
  done | psql_client -d "$1"
}
anchor_export_postgresql() { psql_client -d "$1" -At -F '|' -c "$anchor_export_sql" >"$2"; }
