-- Receiving data store for Microsoft SQL Server (FreeTDS ODBC driver).
-- Apply with: sqlcmd -S HOST -U USER -d DATABASE -i schema/receiving.mssql.sql
-- Columns stand in the order the record classes bind them by position.
-- Texts compare byte for byte and with case (a binary collation); SQL Server
-- ignores trailing blanks when it compares texts.
-- The unique indexes leave rows with a NULL code out (filtered indexes), as
-- MariaDB and SQLite do; they need ANSI_NULLS and QUOTED_IDENTIFIER ON, the
-- defaults of sqlcmd and of ODBC connections.
-- Re-runnable: it creates only the tables and indexes that are missing. The
-- unique indexes (the codes that identify a row) refuse a second row for one
-- code. A store made from the first definitions (no unique indexes, no
-- palvo_schema) is brought up to date with the upgrade-1-to-2 script.

IF OBJECT_ID(N'config', N'U') IS NULL
CREATE TABLE [config] (
  [UniqueID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [ConfigID] INT NULL,
  [ElementID] INT NULL,
  [ElementType] INT NULL,
  [ElementText] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [ElementMemo] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [ElementLong] INT NULL,
  [ElementDate] DATETIME NULL,
  [Descr] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [DeletedRecord] INT NULL
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'config_list_text' AND object_id = OBJECT_ID(N'config'))
  CREATE INDEX config_list_text ON [config] ([ConfigID], [ElementText]);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'config_element_key' AND object_id = OBJECT_ID(N'config'))
  CREATE UNIQUE INDEX config_element_key ON [config] ([ConfigID], [ElementID]) WHERE [ConfigID] IS NOT NULL AND [ElementID] IS NOT NULL;

IF OBJECT_ID(N'vendor', N'U') IS NULL
CREATE TABLE [vendor] (
  [UniqueID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [ID] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [Status] INT NULL,
  [Descr] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [Addr1] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [Addr2] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [City] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [State] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [Postal] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [Phone] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [Fax] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [Contact] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [Message1] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [Message2] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [DeletedRecord] INT NULL
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'vendor_code_key' AND object_id = OBJECT_ID(N'vendor'))
  CREATE UNIQUE INDEX vendor_code_key ON [vendor] ([ID]) WHERE [ID] IS NOT NULL;

IF OBJECT_ID(N'item', N'U') IS NULL
CREATE TABLE [item] (
  [UniqueID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [ID] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [LocationID] INT NULL,
  [Descr] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [Retail] INT NULL,
  [Status] INT NULL,
  [UM] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [UMMult] INT NULL,
  [ClassID] INT NULL,
  [InvType] INT NULL,
  [LotSerial] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [SiteID] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [StockedItem] INT NULL,
  [Price1] INT NULL,
  [Price2] INT NULL,
  [Price3] INT NULL,
  [Cost] INT NULL,
  [Weight] INT NULL,
  [WeightQty] INT NULL,
  [Message] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [AltN1] INT NULL,
  [AltN2] INT NULL,
  [AltN3] INT NULL,
  [AltDesc1] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [AltDesc2] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [AltDesc3] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [DeletedRecord] INT NULL
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'item_code_key' AND object_id = OBJECT_ID(N'item'))
  CREATE UNIQUE INDEX item_code_key ON [item] ([ID]) WHERE [ID] IS NOT NULL;

IF OBJECT_ID(N'vendoritem', N'U') IS NULL
CREATE TABLE [vendoritem] (
  [UniqueID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [VendorID] INT NULL,
  [ID] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [ItemID] INT NULL,
  [Status] INT NULL,
  [Descr] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [Message1] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [Message2] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [DeletedRecord] INT NULL
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'vendoritem_key' AND object_id = OBJECT_ID(N'vendoritem'))
  CREATE UNIQUE INDEX vendoritem_key ON [vendoritem] ([VendorID], [ID], [ItemID]) WHERE [VendorID] IS NOT NULL AND [ID] IS NOT NULL AND [ItemID] IS NOT NULL;

IF OBJECT_ID(N'customer', N'U') IS NULL
CREATE TABLE [customer] (
  [UniqueID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [ID] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [Status] INT NULL,
  [Descr] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [Addr1] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [Addr2] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [City] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [State] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [Postal] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [Phone] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [Fax] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [Contact] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [Message1] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [Message2] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [DeletedRecord] INT NULL
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'customer_code_key' AND object_id = OBJECT_ID(N'customer'))
  CREATE UNIQUE INDEX customer_code_key ON [customer] ([ID]) WHERE [ID] IS NOT NULL;

IF OBJECT_ID(N'customeritem', N'U') IS NULL
CREATE TABLE [customeritem] (
  [UniqueID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [CustomerID] INT NULL,
  [ID] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [ItemID] INT NULL,
  [Status] INT NULL,
  [Descr] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [Message1] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [Message2] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [DeletedRecord] INT NULL
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'customeritem_key' AND object_id = OBJECT_ID(N'customeritem'))
  CREATE UNIQUE INDEX customeritem_key ON [customeritem] ([CustomerID], [ItemID]) WHERE [CustomerID] IS NOT NULL AND [ItemID] IS NOT NULL;

IF OBJECT_ID(N'hhmodvendor', N'U') IS NULL
CREATE TABLE [hhmodvendor] (
  [HandHeldID] INT NULL,
  [PCUID] INT NULL,
  [HHUID] INT NULL,
  [ModiAttrib] INT NULL,
  [DelAttrib] INT NULL,
  [ArcAttrib] INT NULL
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'hhmodvendor_key' AND object_id = OBJECT_ID(N'hhmodvendor'))
  CREATE UNIQUE INDEX hhmodvendor_key ON [hhmodvendor] ([PCUID], [HandHeldID]) WHERE [PCUID] IS NOT NULL AND [HandHeldID] IS NOT NULL;

IF OBJECT_ID(N'hhmoditem', N'U') IS NULL
CREATE TABLE [hhmoditem] (
  [HandHeldID] INT NULL,
  [PCUID] INT NULL,
  [HHUID] INT NULL,
  [ModiAttrib] INT NULL,
  [DelAttrib] INT NULL,
  [ArcAttrib] INT NULL
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'hhmoditem_key' AND object_id = OBJECT_ID(N'hhmoditem'))
  CREATE UNIQUE INDEX hhmoditem_key ON [hhmoditem] ([PCUID], [HandHeldID]) WHERE [PCUID] IS NOT NULL AND [HandHeldID] IS NOT NULL;

IF OBJECT_ID(N'hhmodvendoritem', N'U') IS NULL
CREATE TABLE [hhmodvendoritem] (
  [HandHeldID] INT NULL,
  [PCUID] INT NULL,
  [HHUID] INT NULL,
  [ModiAttrib] INT NULL,
  [DelAttrib] INT NULL,
  [ArcAttrib] INT NULL
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'hhmodvendoritem_key' AND object_id = OBJECT_ID(N'hhmodvendoritem'))
  CREATE UNIQUE INDEX hhmodvendoritem_key ON [hhmodvendoritem] ([PCUID], [HandHeldID]) WHERE [PCUID] IS NOT NULL AND [HandHeldID] IS NOT NULL;

IF OBJECT_ID(N'hhmodcustomer', N'U') IS NULL
CREATE TABLE [hhmodcustomer] (
  [HandHeldID] INT NULL,
  [PCUID] INT NULL,
  [HHUID] INT NULL,
  [ModiAttrib] INT NULL,
  [DelAttrib] INT NULL,
  [ArcAttrib] INT NULL
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'hhmodcustomer_key' AND object_id = OBJECT_ID(N'hhmodcustomer'))
  CREATE UNIQUE INDEX hhmodcustomer_key ON [hhmodcustomer] ([PCUID], [HandHeldID]) WHERE [PCUID] IS NOT NULL AND [HandHeldID] IS NOT NULL;

IF OBJECT_ID(N'hhmodcustomeritem', N'U') IS NULL
CREATE TABLE [hhmodcustomeritem] (
  [HandHeldID] INT NULL,
  [PCUID] INT NULL,
  [HHUID] INT NULL,
  [ModiAttrib] INT NULL,
  [DelAttrib] INT NULL,
  [ArcAttrib] INT NULL
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'hhmodcustomeritem_key' AND object_id = OBJECT_ID(N'hhmodcustomeritem'))
  CREATE UNIQUE INDEX hhmodcustomeritem_key ON [hhmodcustomeritem] ([PCUID], [HandHeldID]) WHERE [PCUID] IS NOT NULL AND [HandHeldID] IS NOT NULL;

IF OBJECT_ID(N'header002', N'U') IS NULL
CREATE TABLE [header002] (
  [ModuleCode] INT NULL,
  [Version] INT NULL,
  [Status] INT NULL,
  [Type] INT NULL,
  [UniqueID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  [PO] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [VendorID] INT NULL,
  [UserID] INT NULL,
  [LocationID1] INT NULL,
  [LocationID2] INT NULL,
  [WeightEntered] INT NULL,
  [WeightSum] INT NULL,
  [LineCount] INT NULL,
  [EntryCount] INT NULL,
  [QtyEntered] INT NULL,
  [QtyActual] INT NULL,
  [FirstEntryDateTime] DATETIME NULL,
  [LastEntryDateTime] DATETIME NULL,
  [Descr] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'header002_status' AND object_id = OBJECT_ID(N'header002'))
  CREATE INDEX header002_status ON [header002] ([Status]);

IF OBJECT_ID(N'line002', N'U') IS NULL
CREATE TABLE [line002] (
  [ModuleCode] INT NULL,
  [Version] INT NULL,
  [HeaderID] INT NULL,
  [Line] INT NULL,
  [EntryDateTime] DATETIME NULL,
  [QtyEntered] INT NULL,
  [QtyActual] INT NULL,
  [WeightEntered] INT NULL,
  [WeightActual] INT NULL,
  [EntryMode] INT NULL,
  [Scan] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [VendorItem] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [ItemID] INT NULL,
  [Status] INT NULL,
  [Descr] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [NoteDescr] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [LocationID1] INT NULL,
  [LocationID2] INT NULL,
  [RefN1] INT NULL,
  [RefN2] INT NULL,
  [RefN3] INT NULL,
  [Ref1] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [Ref2] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [Ref3] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [EntryCount] INT NULL
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'line002_header_line' AND object_id = OBJECT_ID(N'line002'))
  CREATE INDEX line002_header_line ON [line002] ([HeaderID], [Line]);

IF OBJECT_ID(N'detail002', N'U') IS NULL
CREATE TABLE [detail002] (
  [ModuleCode] INT NULL,
  [Version] INT NULL,
  [HeaderID] INT NULL,
  [Line] INT NULL,
  [Detail] INT NULL,
  [EntryDateTime] DATETIME NULL,
  [Weight] INT NULL,
  [Qty] INT NULL,
  [Scan] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [Descr] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [NoteDescr] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [LocationID1] INT NULL,
  [LocationID2] INT NULL,
  [RefN1] INT NULL,
  [RefN2] INT NULL,
  [RefN3] INT NULL,
  [Ref1] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [Ref2] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [Ref3] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'detail002_header_line' AND object_id = OBJECT_ID(N'detail002'))
  CREATE INDEX detail002_header_line ON [detail002] ([HeaderID], [Line]);

-- The run lock of the store on a Galera cluster, where the server's named
-- locks do not hold across the nodes: one row per store, holding the lease
-- of the run that works on it (the holder, its host and process, since
-- when, and when the lease expires unless renewed). Other engines leave it
-- empty.
IF OBJECT_ID(N'palvo_run_lock', N'U') IS NULL
CREATE TABLE [palvo_run_lock] (
  [Name] VARCHAR(64) COLLATE Latin1_General_BIN2 NOT NULL PRIMARY KEY,
  [Holder] VARCHAR(100) COLLATE Latin1_General_BIN2 NULL,
  [Host] VARCHAR(255) COLLATE Latin1_General_BIN2 NULL,
  [Process] BIGINT NULL,
  [Since] DATETIME NULL,
  [Expires] DATETIME NULL
);

-- The version of these definitions, read by conduit check. A store made
-- before this table existed is version 1.
IF OBJECT_ID(N'palvo_schema', N'U') IS NULL
CREATE TABLE [palvo_schema] (
  [Version] INT NOT NULL
);
INSERT INTO [palvo_schema] ([Version])
  SELECT 2 WHERE NOT EXISTS (SELECT 1 FROM [palvo_schema] WHERE [Version] >= 2);
