-- The asset data store (SQLite). Apply to a new file:
--   sqlite3 FILE < schema/asset.sqlite.sql
-- Keys are assigned by the database. Date-time columns hold text
-- 'YYYY-MM-DD HH:MM:SS'; NULL is no date. Columns stand in the order the
-- record classes exchange them.

-- Configuration elements: 257 locations, 258 departments, 259 custodians.
CREATE TABLE config (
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
CREATE UNIQUE INDEX config_element ON config (ConfigID, ElementID);

-- The asset master list; the asset module works on ModuleCode 1, Version 0.
CREATE TABLE master001 (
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
CREATE INDEX master001_asset ON master001 (ID, ModuleCode, Version);

-- Scans brought back from the hand-helds.
CREATE TABLE detail001 (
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
CREATE INDEX detail001_asset ON detail001 (AssetID);

-- Hand-held change tables: one row per hand-held and data-store row
-- (PCUID: the row's UniqueID). ModiAttrib 1 sends the row at the next
-- synchronisation.
CREATE TABLE hhmodconfig (
  HandHeldID INTEGER,
  PCUID INTEGER,
  HHUID INTEGER,
  ModiAttrib INTEGER DEFAULT 0,
  DelAttrib INTEGER DEFAULT 0,
  ArcAttrib INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX hhmodconfig_row ON hhmodconfig (PCUID, HandHeldID);

CREATE TABLE hhmodmaster001 (
  HandHeldID INTEGER,
  PCUID INTEGER,
  HHUID INTEGER,
  ModiAttrib INTEGER DEFAULT 0,
  DelAttrib INTEGER DEFAULT 0,
  ArcAttrib INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX hhmodmaster001_row ON hhmodmaster001 (PCUID, HandHeldID);
