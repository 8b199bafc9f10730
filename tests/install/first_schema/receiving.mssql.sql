-- Receiving data store for Microsoft SQL Server (FreeTDS ODBC driver).
-- Apply with: sqlcmd -S HOST -U USER -d DATABASE -i schema/receiving.mssql.sql
-- Columns stand in the order the record classes bind them by position.
-- Texts compare byte for byte and with case (a binary collation); SQL Server
-- ignores trailing blanks when it compares texts.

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
CREATE INDEX config_list_text ON [config] ([ConfigID], [ElementText]);
CREATE INDEX config_list_element ON [config] ([ConfigID], [ElementID]);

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
CREATE INDEX vendor_code ON [vendor] ([ID]);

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
CREATE INDEX item_code ON [item] ([ID]);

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
CREATE INDEX vendoritem_vendor_code ON [vendoritem] ([VendorID], [ID]);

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
CREATE INDEX customer_code ON [customer] ([ID]);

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
CREATE INDEX customeritem_customer_item ON [customeritem] ([CustomerID], [ItemID]);

CREATE TABLE [hhmodvendor] (
  [HandHeldID] INT NULL,
  [PCUID] INT NULL,
  [HHUID] INT NULL,
  [ModiAttrib] INT NULL,
  [DelAttrib] INT NULL,
  [ArcAttrib] INT NULL
);
CREATE INDEX hhmodvendor_pcuid ON [hhmodvendor] ([PCUID]);

CREATE TABLE [hhmoditem] (
  [HandHeldID] INT NULL,
  [PCUID] INT NULL,
  [HHUID] INT NULL,
  [ModiAttrib] INT NULL,
  [DelAttrib] INT NULL,
  [ArcAttrib] INT NULL
);
CREATE INDEX hhmoditem_pcuid ON [hhmoditem] ([PCUID]);

CREATE TABLE [hhmodvendoritem] (
  [HandHeldID] INT NULL,
  [PCUID] INT NULL,
  [HHUID] INT NULL,
  [ModiAttrib] INT NULL,
  [DelAttrib] INT NULL,
  [ArcAttrib] INT NULL
);
CREATE INDEX hhmodvendoritem_pcuid ON [hhmodvendoritem] ([PCUID]);

CREATE TABLE [hhmodcustomer] (
  [HandHeldID] INT NULL,
  [PCUID] INT NULL,
  [HHUID] INT NULL,
  [ModiAttrib] INT NULL,
  [DelAttrib] INT NULL,
  [ArcAttrib] INT NULL
);
CREATE INDEX hhmodcustomer_pcuid ON [hhmodcustomer] ([PCUID]);

CREATE TABLE [hhmodcustomeritem] (
  [HandHeldID] INT NULL,
  [PCUID] INT NULL,
  [HHUID] INT NULL,
  [ModiAttrib] INT NULL,
  [DelAttrib] INT NULL,
  [ArcAttrib] INT NULL
);
CREATE INDEX hhmodcustomeritem_pcuid ON [hhmodcustomeritem] ([PCUID]);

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
CREATE INDEX header002_status ON [header002] ([Status]);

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
CREATE INDEX line002_header_line ON [line002] ([HeaderID], [Line]);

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
CREATE INDEX detail002_header_line ON [detail002] ([HeaderID], [Line]);
