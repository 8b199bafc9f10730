#pragma once

// The version of the table definitions in schema/ that this build expects.
// Every schema file records it in its palvo_schema table; a store made before
// that table existed is version 1, and the schema folder (share/palvo/schema
// once installed) holds an upgrade script from each older version, named
// STORE.upgrade-FROM-to-TO.ENGINE.sql: receiving.upgrade-1-to-2.mariadb.sql,
// receiving.upgrade-1-to-2.mssql.sql, receiving.upgrade-1-to-2.sqlite.sql,
// asset.upgrade-1-to-2.sqlite.sql.
namespace palvo {

inline constexpr int kSchemaVersion = 2;

// The store's version: one row with one number, NULL when the table is
// empty. A store without the table fails the query; it is version 1.
inline constexpr const char* kSchemaVersionQuery = "SELECT MAX(Version) FROM palvo_schema";

// The version of a store that has no palvo_schema table.
inline constexpr int kFirstSchemaVersion = 1;

}  // namespace palvo
