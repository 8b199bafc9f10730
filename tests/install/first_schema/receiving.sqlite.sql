-- Receiving data store for SQLite (the SQLite3 ODBC driver).
-- Apply with: sqlite3 STORE.db < schema/receiving.sqlite.sql
-- Columns stand in the order the record classes bind them by position.
-- Date-time columns hold text YYYY-MM-DD HH:MM:SS; NULL is no date.

CREATE TABLE config (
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
CREATE INDEX config_list_text ON config (ConfigID, ElementText);
CREATE INDEX config_list_element ON config (ConfigID, ElementID);

CREATE TABLE vendor (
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
CREATE INDEX vendor_code ON vendor (ID);

CREATE TABLE item (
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
CREATE INDEX item_code ON item (ID);

CREATE TABLE vendoritem (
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
CREATE INDEX vendoritem_vendor_code ON vendoritem (VendorID, ID);

CREATE TABLE customer (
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
CREATE INDEX customer_code ON customer (ID);

CREATE TABLE customeritem (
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
CREATE INDEX customeritem_customer_item ON customeritem (CustomerID, ItemID);

CREATE TABLE hhmodvendor (
  HandHeldID INTEGER NULL,
  PCUID INTEGER NULL,
  HHUID INTEGER NULL,
  ModiAttrib INTEGER NULL,
  DelAttrib INTEGER NULL,
  ArcAttrib INTEGER NULL
);
CREATE INDEX hhmodvendor_pcuid ON hhmodvendor (PCUID);

CREATE TABLE hhmoditem (
  HandHeldID INTEGER NULL,
  PCUID INTEGER NULL,
  HHUID INTEGER NULL,
  ModiAttrib INTEGER NULL,
  DelAttrib INTEGER NULL,
  ArcAttrib INTEGER NULL
);
CREATE INDEX hhmoditem_pcuid ON hhmoditem (PCUID);

CREATE TABLE hhmodvendoritem (
  HandHeldID INTEGER NULL,
  PCUID INTEGER NULL,
  HHUID INTEGER NULL,
  ModiAttrib INTEGER NULL,
  DelAttrib INTEGER NULL,
  ArcAttrib INTEGER NULL
);
CREATE INDEX hhmodvendoritem_pcuid ON hhmodvendoritem (PCUID);

CREATE TABLE hhmodcustomer (
  HandHeldID INTEGER NULL,
  PCUID INTEGER NULL,
  HHUID INTEGER NULL,
  ModiAttrib INTEGER NULL,
  DelAttrib INTEGER NULL,
  ArcAttrib INTEGER NULL
);
CREATE INDEX hhmodcustomer_pcuid ON hhmodcustomer (PCUID);

CREATE TABLE hhmodcustomeritem (
  HandHeldID INTEGER NULL,
  PCUID INTEGER NULL,
  HHUID INTEGER NULL,
  ModiAttrib INTEGER NULL,
  DelAttrib INTEGER NULL,
  ArcAttrib INTEGER NULL
);
CREATE INDEX hhmodcustomeritem_pcuid ON hhmodcustomeritem (PCUID);

CREATE TABLE header002 (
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
CREATE INDEX header002_status ON header002 (Status);

CREATE TABLE line002 (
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
CREATE INDEX line002_header_line ON line002 (HeaderID, Line);

CREATE TABLE detail002 (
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
CREATE INDEX detail002_header_line ON detail002 (HeaderID, Line);
