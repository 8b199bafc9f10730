-- Receiving data store for SQLite (the SQLite3 ODBC driver).
-- Apply with: sqlite3 STORE.db < schema/receiving.sqlite.sql
-- Columns stand in the order the record classes bind them by position.
-- Date-time columns hold text YYYY-MM-DD HH:MM:SS; NULL is no date.
-- Re-runnable: it creates only the tables and indexes that are missing. The
-- unique indexes (the codes that identify a row) refuse a second row for one
-- code. A store made from the first definitions (no unique indexes, no
-- palvo_schema) is brought up to date with the upgrade-1-to-2 script.

CREATE TABLE IF NOT EXISTS config (
  UniqueID INTEGER PRIMARY KEY AUTOINCREMENT,
  ConfigID INTEGER NULL,
  ElementID INTEGER NULL,
  ElementType INTEGER NULL,
  ElementText VARCHAR(255) NULL,
  ElementMemo VARCHAR(255) NULL,
  ElementLong INTEGER NULL,
  ElementDate TIMESTAMP NULL,
  Descr VARCHAR(255) NULL,
  DeletedRecord INTEGER NULL
);
CREATE INDEX IF NOT EXISTS config_list_text ON config (ConfigID, ElementText);
CREATE UNIQUE INDEX IF NOT EXISTS config_element_key ON config (ConfigID, ElementID);

CREATE TABLE IF NOT EXISTS vendor (
  UniqueID INTEGER PRIMARY KEY AUTOINCREMENT,
  ID VARCHAR(255) NULL,
  Status INTEGER NULL,
  Descr VARCHAR(255) NULL,
  Addr1 VARCHAR(255) NULL,
  Addr2 VARCHAR(255) NULL,
  City VARCHAR(255) NULL,
  State VARCHAR(255) NULL,
  Postal VARCHAR(255) NULL,
  Phone VARCHAR(255) NULL,
  Fax VARCHAR(255) NULL,
  Contact VARCHAR(255) NULL,
  Message1 VARCHAR(255) NULL,
  Message2 VARCHAR(255) NULL,
  DeletedRecord INTEGER NULL
);
CREATE UNIQUE INDEX IF NOT EXISTS vendor_code_key ON vendor (ID);

CREATE TABLE IF NOT EXISTS item (
  UniqueID INTEGER PRIMARY KEY AUTOINCREMENT,
  ID VARCHAR(255) NULL,
  LocationID INTEGER NULL,
  Descr VARCHAR(255) NULL,
  Retail INTEGER NULL,
  Status INTEGER NULL,
  UM VARCHAR(255) NULL,
  UMMult INTEGER NULL,
  ClassID INTEGER NULL,
  InvType INTEGER NULL,
  LotSerial VARCHAR(255) NULL,
  SiteID VARCHAR(255) NULL,
  StockedItem INTEGER NULL,
  Price1 INTEGER NULL,
  Price2 INTEGER NULL,
  Price3 INTEGER NULL,
  Cost INTEGER NULL,
  Weight INTEGER NULL,
  WeightQty INTEGER NULL,
  Message VARCHAR(255) NULL,
  AltN1 INTEGER NULL,
  AltN2 INTEGER NULL,
  AltN3 INTEGER NULL,
  AltDesc1 VARCHAR(255) NULL,
  AltDesc2 VARCHAR(255) NULL,
  AltDesc3 VARCHAR(255) NULL,
  DeletedRecord INTEGER NULL
);
CREATE UNIQUE INDEX IF NOT EXISTS item_code_key ON item (ID);

CREATE TABLE IF NOT EXISTS vendoritem (
  UniqueID INTEGER PRIMARY KEY AUTOINCREMENT,
  VendorID INTEGER NULL,
  ID VARCHAR(255) NULL,
  ItemID INTEGER NULL,
  Status INTEGER NULL,
  Descr VARCHAR(255) NULL,
  Message1 VARCHAR(255) NULL,
  Message2 VARCHAR(255) NULL,
  DeletedRecord INTEGER NULL
);
CREATE UNIQUE INDEX IF NOT EXISTS vendoritem_key ON vendoritem (VendorID, ID, ItemID);

CREATE TABLE IF NOT EXISTS customer (
  UniqueID INTEGER PRIMARY KEY AUTOINCREMENT,
  ID VARCHAR(255) NULL,
  Status INTEGER NULL,
  Descr VARCHAR(255) NULL,
  Addr1 VARCHAR(255) NULL,
  Addr2 VARCHAR(255) NULL,
  City VARCHAR(255) NULL,
  State VARCHAR(255) NULL,
  Postal VARCHAR(255) NULL,
  Phone VARCHAR(255) NULL,
  Fax VARCHAR(255) NULL,
  Contact VARCHAR(255) NULL,
  Message1 VARCHAR(255) NULL,
  Message2 VARCHAR(255) NULL,
  DeletedRecord INTEGER NULL
);
CREATE UNIQUE INDEX IF NOT EXISTS customer_code_key ON customer (ID);

CREATE TABLE IF NOT EXISTS customeritem (
  UniqueID INTEGER PRIMARY KEY AUTOINCREMENT,
  CustomerID INTEGER NULL,
  ID VARCHAR(255) NULL,
  ItemID INTEGER NULL,
  Status INTEGER NULL,
  Descr VARCHAR(255) NULL,
  Message1 VARCHAR(255) NULL,
  Message2 VARCHAR(255) NULL,
  DeletedRecord INTEGER NULL
);
CREATE UNIQUE INDEX IF NOT EXISTS customeritem_key ON customeritem (CustomerID, ItemID);

CREATE TABLE IF NOT EXISTS hhmodvendor (
  HandHeldID INTEGER NULL,
  PCUID INTEGER NULL,
  HHUID INTEGER NULL,
  ModiAttrib INTEGER NULL,
  DelAttrib INTEGER NULL,
  ArcAttrib INTEGER NULL
);
CREATE UNIQUE INDEX IF NOT EXISTS hhmodvendor_key ON hhmodvendor (PCUID, HandHeldID);

CREATE TABLE IF NOT EXISTS hhmoditem (
  HandHeldID INTEGER NULL,
  PCUID INTEGER NULL,
  HHUID INTEGER NULL,
  ModiAttrib INTEGER NULL,
  DelAttrib INTEGER NULL,
  ArcAttrib INTEGER NULL
);
CREATE UNIQUE INDEX IF NOT EXISTS hhmoditem_key ON hhmoditem (PCUID, HandHeldID);

CREATE TABLE IF NOT EXISTS hhmodvendoritem (
  HandHeldID INTEGER NULL,
  PCUID INTEGER NULL,
  HHUID INTEGER NULL,
  ModiAttrib INTEGER NULL,
  DelAttrib INTEGER NULL,
  ArcAttrib INTEGER NULL
);
CREATE UNIQUE INDEX IF NOT EXISTS hhmodvendoritem_key ON hhmodvendoritem (PCUID, HandHeldID);

CREATE TABLE IF NOT EXISTS hhmodcustomer (
  HandHeldID INTEGER NULL,
  PCUID INTEGER NULL,
  HHUID INTEGER NULL,
  ModiAttrib INTEGER NULL,
  DelAttrib INTEGER NULL,
  ArcAttrib INTEGER NULL
);
CREATE UNIQUE INDEX IF NOT EXISTS hhmodcustomer_key ON hhmodcustomer (PCUID, HandHeldID);

CREATE TABLE IF NOT EXISTS hhmodcustomeritem (
  HandHeldID INTEGER NULL,
  PCUID INTEGER NULL,
  HHUID INTEGER NULL,
  ModiAttrib INTEGER NULL,
  DelAttrib INTEGER NULL,
  ArcAttrib INTEGER NULL
);
CREATE UNIQUE INDEX IF NOT EXISTS hhmodcustomeritem_key ON hhmodcustomeritem (PCUID, HandHeldID);

CREATE TABLE IF NOT EXISTS header002 (
  ModuleCode INTEGER NULL,
  Version INTEGER NULL,
  Status INTEGER NULL,
  Type INTEGER NULL,
  UniqueID INTEGER PRIMARY KEY AUTOINCREMENT,
  PO VARCHAR(255) NULL,
  VendorID INTEGER NULL,
  UserID INTEGER NULL,
  LocationID1 INTEGER NULL,
  LocationID2 INTEGER NULL,
  WeightEntered INTEGER NULL,
  WeightSum INTEGER NULL,
  LineCount INTEGER NULL,
  EntryCount INTEGER NULL,
  QtyEntered INTEGER NULL,
  QtyActual INTEGER NULL,
  FirstEntryDateTime TIMESTAMP NULL,
  LastEntryDateTime TIMESTAMP NULL,
  Descr VARCHAR(255) NULL
);
CREATE INDEX IF NOT EXISTS header002_status ON header002 (Status);

CREATE TABLE IF NOT EXISTS line002 (
  ModuleCode INTEGER NULL,
  Version INTEGER NULL,
  HeaderID INTEGER NULL,
  Line INTEGER NULL,
  EntryDateTime TIMESTAMP NULL,
  QtyEntered INTEGER NULL,
  QtyActual INTEGER NULL,
  WeightEntered INTEGER NULL,
  WeightActual INTEGER NULL,
  EntryMode INTEGER NULL,
  Scan VARCHAR(255) NULL,
  VendorItem VARCHAR(255) NULL,
  ItemID INTEGER NULL,
  Status INTEGER NULL,
  Descr VARCHAR(255) NULL,
  NoteDescr VARCHAR(255) NULL,
  LocationID1 INTEGER NULL,
  LocationID2 INTEGER NULL,
  RefN1 INTEGER NULL,
  RefN2 INTEGER NULL,
  RefN3 INTEGER NULL,
  Ref1 VARCHAR(255) NULL,
  Ref2 VARCHAR(255) NULL,
  Ref3 VARCHAR(255) NULL,
  EntryCount INTEGER NULL
);
CREATE INDEX IF NOT EXISTS line002_header_line ON line002 (HeaderID, Line);

CREATE TABLE IF NOT EXISTS detail002 (
  ModuleCode INTEGER NULL,
  Version INTEGER NULL,
  HeaderID INTEGER NULL,
  Line INTEGER NULL,
  Detail INTEGER NULL,
  EntryDateTime TIMESTAMP NULL,
  Weight INTEGER NULL,
  Qty INTEGER NULL,
  Scan VARCHAR(255) NULL,
  Descr VARCHAR(255) NULL,
  NoteDescr VARCHAR(255) NULL,
  LocationID1 INTEGER NULL,
  LocationID2 INTEGER NULL,
  RefN1 INTEGER NULL,
  RefN2 INTEGER NULL,
  RefN3 INTEGER NULL,
  Ref1 VARCHAR(255) NULL,
  Ref2 VARCHAR(255) NULL,
  Ref3 VARCHAR(255) NULL
);
CREATE INDEX IF NOT EXISTS detail002_header_line ON detail002 (HeaderID, Line);

-- The run lock of the store on a Galera cluster, where the server's named
-- locks do not hold across the nodes: one row per store, holding the lease
-- of the run that works on it (the holder, its host and process, since
-- when, and when the lease expires unless renewed). Other engines leave it
-- empty.
CREATE TABLE IF NOT EXISTS palvo_run_lock (
  Name VARCHAR(64) NOT NULL PRIMARY KEY,
  Holder VARCHAR(100) NULL,
  Host VARCHAR(255) NULL,
  Process INTEGER NULL,
  Since DATETIME NULL,
  Expires DATETIME NULL
);

-- The version of these definitions, read by conduit check. A store made
-- before this table existed is version 1.
CREATE TABLE IF NOT EXISTS palvo_schema (
  Version INTEGER NOT NULL
);
INSERT INTO palvo_schema (Version)
  SELECT 2 WHERE NOT EXISTS (SELECT 1 FROM palvo_schema WHERE Version >= 2);
