-- The asset data store (SQLite). Apply to a new file:
--   sqlite3 FILE < schema/asset.sqlite.sql
-- Keys are assigned by the database. Date-time columns hold text
-- 'YYYY-MM-DD HH:MM:SS'; NULL is no date. Columns stand in the order the
-- record classes exchange them.
-- Re-runnable: it creates only the tables and indexes that are missing. The
-- unique indexes (the codes that identify a row) refuse a second row for one
-- code. A store made from the first definitions (no unique indexes, no
-- palvo_schema) is brought up to date with the upgrade-1-to-2 script.

-- Configuration elements: 257 locations, 258 departments, 259 custodians.
CREATE TABLE IF NOT EXISTS config (
  UniqueID INTEGER PRIMARY KEY AUTOINCREMENT,
  ConfigID INTEGER,
  ElementID INTEGER,
  ElementType INTEGER,
  ElementText TEXT,
  ElementMemo TEXT,
  ElementLong INTEGER,
  ElementDate TEXT,
  Descr TEXT,
  DeletedRecord INTEGER
);
CREATE UNIQUE INDEX IF NOT EXISTS config_element ON config (ConfigID, ElementID);

-- The asset master list; the asset module works on ModuleCode 1, Version 0.
CREATE TABLE IF NOT EXISTS master001 (
  ModuleCode INTEGER,
  Version INTEGER,
  UniqueID INTEGER PRIMARY KEY AUTOINCREMENT,
  DeptID INTEGER,
  LocationID INTEGER,
  ConditionID INTEGER,
  CustodianID INTEGER,
  LastOperatorID INTEGER,
  FirstScanDateTime TEXT,
  LastScanDateTime TEXT,
  ID TEXT,
  Descr TEXT,
  ModelNo TEXT,
  SerialNo TEXT,
  Notes TEXT,
  DeletedRecord INTEGER
);
CREATE UNIQUE INDEX IF NOT EXISTS master001_asset_key ON master001 (ID, ModuleCode, Version);

-- Scans brought back from the hand-helds.
CREATE TABLE IF NOT EXISTS detail001 (
  UniqueID INTEGER PRIMARY KEY AUTOINCREMENT,
  AssetID TEXT,
  DeptID INTEGER,
  Descr TEXT,
  LocationID INTEGER,
  ModelNo TEXT,
  SerialNo TEXT,
  CustodianID INTEGER,
  EntryDateTime TEXT
);
CREATE INDEX IF NOT EXISTS detail001_asset ON detail001 (AssetID);

-- Hand-held change tables: one row per hand-held and data-store row
-- (PCUID: the row's UniqueID). ModiAttrib 1 sends the row at the next
-- synchronisation.
CREATE TABLE IF NOT EXISTS hhmodconfig (
  HandHeldID INTEGER,
  PCUID INTEGER,
  HHUID INTEGER,
  ModiAttrib INTEGER DEFAULT 0,
  DelAttrib INTEGER DEFAULT 0,
  ArcAttrib INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX IF NOT EXISTS hhmodconfig_row ON hhmodconfig (PCUID, HandHeldID);

CREATE TABLE IF NOT EXISTS hhmodmaster001 (
  HandHeldID INTEGER,
  PCUID INTEGER,
  HHUID INTEGER,
  ModiAttrib INTEGER DEFAULT 0,
  DelAttrib INTEGER DEFAULT 0,
  ArcAttrib INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX IF NOT EXISTS hhmodmaster001_row ON hhmodmaster001 (PCUID, HandHeldID);

-- The version of these definitions, read by conduit check. A store made
-- before this table existed is version 1.
CREATE TABLE IF NOT EXISTS palvo_schema (
  Version INTEGER NOT NULL
);
INSERT INTO palvo_schema (Version)
  SELECT 2 WHERE NOT EXISTS (SELECT 1 FROM palvo_schema WHERE Version >= 2);
