-- Receiving data store for MariaDB or MySQL (MariaDB Connector/ODBC).
-- Apply with: mariadb -h HOST -u USER -p DATABASE < schema/receiving.mariadb.sql
-- Columns stand in the order the record classes bind them by position.
-- Texts compare byte for byte, with case and trailing blanks (a NO PAD
-- binary collation), as the import's lookups require. On MySQL 8 use
-- utf8mb4_0900_bin instead of utf8mb4_nopad_bin.
-- CREATE INDEX IF NOT EXISTS needs MariaDB (10.1.4 or later); on MySQL,
-- apply the file to an empty database with "IF NOT EXISTS" taken out of the
-- CREATE INDEX lines.
-- Re-runnable: it creates only the tables and indexes that are missing. The
-- unique indexes (the codes that identify a row) refuse a second row for one
-- code. A store made from the first definitions (no unique indexes, no
-- palvo_schema) is brought up to date with the upgrade-1-to-2 script.

CREATE TABLE IF NOT EXISTS `config` (
  `UniqueID` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `ConfigID` INT NULL,
  `ElementID` INT NULL,
  `ElementType` INT NULL,
  `ElementText` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `ElementMemo` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `ElementLong` INT NULL,
  `ElementDate` DATETIME NULL,
  `Descr` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `DeletedRecord` INT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;
CREATE INDEX IF NOT EXISTS config_list_text ON `config` (`ConfigID`, `ElementText`);
CREATE UNIQUE INDEX IF NOT EXISTS config_element_key ON `config` (`ConfigID`, `ElementID`);

CREATE TABLE IF NOT EXISTS `vendor` (
  `UniqueID` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `ID` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `Status` INT NULL,
  `Descr` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `Addr1` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `Addr2` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `City` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `State` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `Postal` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `Phone` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `Fax` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `Contact` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `Message1` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `Message2` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `DeletedRecord` INT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;
CREATE UNIQUE INDEX IF NOT EXISTS vendor_code_key ON `vendor` (`ID`);

CREATE TABLE IF NOT EXISTS `item` (
  `UniqueID` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `ID` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `LocationID` INT NULL,
  `Descr` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `Retail` INT NULL,
  `Status` INT NULL,
  `UM` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `UMMult` INT NULL,
  `ClassID` INT NULL,
  `InvType` INT NULL,
  `LotSerial` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `SiteID` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `StockedItem` INT NULL,
  `Price1` INT NULL,
  `Price2` INT NULL,
  `Price3` INT NULL,
  `Cost` INT NULL,
  `Weight` INT NULL,
  `WeightQty` INT NULL,
  `Message` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `AltN1` INT NULL,
  `AltN2` INT NULL,
  `AltN3` INT NULL,
  `AltDesc1` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `AltDesc2` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `AltDesc3` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `DeletedRecord` INT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;
CREATE UNIQUE INDEX IF NOT EXISTS item_code_key ON `item` (`ID`);

CREATE TABLE IF NOT EXISTS `vendoritem` (
  `UniqueID` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `VendorID` INT NULL,
  `ID` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `ItemID` INT NULL,
  `Status` INT NULL,
  `Descr` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `Message1` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `Message2` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `DeletedRecord` INT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;
CREATE UNIQUE INDEX IF NOT EXISTS vendoritem_key ON `vendoritem` (`VendorID`, `ID`, `ItemID`);

CREATE TABLE IF NOT EXISTS `customer` (
  `UniqueID` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `ID` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `Status` INT NULL,
  `Descr` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `Addr1` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `Addr2` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `City` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `State` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `Postal` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `Phone` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `Fax` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `Contact` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `Message1` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `Message2` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `DeletedRecord` INT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;
CREATE UNIQUE INDEX IF NOT EXISTS customer_code_key ON `customer` (`ID`);

CREATE TABLE IF NOT EXISTS `customeritem` (
  `UniqueID` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `CustomerID` INT NULL,
  `ID` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `ItemID` INT NULL,
  `Status` INT NULL,
  `Descr` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `Message1` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `Message2` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `DeletedRecord` INT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;
CREATE UNIQUE INDEX IF NOT EXISTS customeritem_key ON `customeritem` (`CustomerID`, `ItemID`);

CREATE TABLE IF NOT EXISTS `hhmodvendor` (
  `HandHeldID` INT NULL,
  `PCUID` INT NULL,
  `HHUID` INT NULL,
  `ModiAttrib` INT NULL,
  `DelAttrib` INT NULL,
  `ArcAttrib` INT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;
CREATE UNIQUE INDEX IF NOT EXISTS hhmodvendor_key ON `hhmodvendor` (`PCUID`, `HandHeldID`);

CREATE TABLE IF NOT EXISTS `hhmoditem` (
  `HandHeldID` INT NULL,
  `PCUID` INT NULL,
  `HHUID` INT NULL,
  `ModiAttrib` INT NULL,
  `DelAttrib` INT NULL,
  `ArcAttrib` INT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;
CREATE UNIQUE INDEX IF NOT EXISTS hhmoditem_key ON `hhmoditem` (`PCUID`, `HandHeldID`);

CREATE TABLE IF NOT EXISTS `hhmodvendoritem` (
  `HandHeldID` INT NULL,
  `PCUID` INT NULL,
  `HHUID` INT NULL,
  `ModiAttrib` INT NULL,
  `DelAttrib` INT NULL,
  `ArcAttrib` INT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;
CREATE UNIQUE INDEX IF NOT EXISTS hhmodvendoritem_key ON `hhmodvendoritem` (`PCUID`, `HandHeldID`);

CREATE TABLE IF NOT EXISTS `hhmodcustomer` (
  `HandHeldID` INT NULL,
  `PCUID` INT NULL,
  `HHUID` INT NULL,
  `ModiAttrib` INT NULL,
  `DelAttrib` INT NULL,
  `ArcAttrib` INT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;
CREATE UNIQUE INDEX IF NOT EXISTS hhmodcustomer_key ON `hhmodcustomer` (`PCUID`, `HandHeldID`);

CREATE TABLE IF NOT EXISTS `hhmodcustomeritem` (
  `HandHeldID` INT NULL,
  `PCUID` INT NULL,
  `HHUID` INT NULL,
  `ModiAttrib` INT NULL,
  `DelAttrib` INT NULL,
  `ArcAttrib` INT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;
CREATE UNIQUE INDEX IF NOT EXISTS hhmodcustomeritem_key ON `hhmodcustomeritem` (`PCUID`, `HandHeldID`);

CREATE TABLE IF NOT EXISTS `header002` (
  `ModuleCode` INT NULL,
  `Version` INT NULL,
  `Status` INT NULL,
  `Type` INT NULL,
  `UniqueID` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `PO` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `VendorID` INT NULL,
  `UserID` INT NULL,
  `LocationID1` INT NULL,
  `LocationID2` INT NULL,
  `WeightEntered` INT NULL,
  `WeightSum` INT NULL,
  `LineCount` INT NULL,
  `EntryCount` INT NULL,
  `QtyEntered` INT NULL,
  `QtyActual` INT NULL,
  `FirstEntryDateTime` DATETIME NULL,
  `LastEntryDateTime` DATETIME NULL,
  `Descr` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;
CREATE INDEX IF NOT EXISTS header002_status ON `header002` (`Status`);

CREATE TABLE IF NOT EXISTS `line002` (
  `ModuleCode` INT NULL,
  `Version` INT NULL,
  `HeaderID` INT NULL,
  `Line` INT NULL,
  `EntryDateTime` DATETIME NULL,
  `QtyEntered` INT NULL,
  `QtyActual` INT NULL,
  `WeightEntered` INT NULL,
  `WeightActual` INT NULL,
  `EntryMode` INT NULL,
  `Scan` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `VendorItem` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `ItemID` INT NULL,
  `Status` INT NULL,
  `Descr` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `NoteDescr` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `LocationID1` INT NULL,
  `LocationID2` INT NULL,
  `RefN1` INT NULL,
  `RefN2` INT NULL,
  `RefN3` INT NULL,
  `Ref1` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `Ref2` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `Ref3` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `EntryCount` INT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;
CREATE INDEX IF NOT EXISTS line002_header_line ON `line002` (`HeaderID`, `Line`);

CREATE TABLE IF NOT EXISTS `detail002` (
  `ModuleCode` INT NULL,
  `Version` INT NULL,
  `HeaderID` INT NULL,
  `Line` INT NULL,
  `Detail` INT NULL,
  `EntryDateTime` DATETIME NULL,
  `Weight` INT NULL,
  `Qty` INT NULL,
  `Scan` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `Descr` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `NoteDescr` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `LocationID1` INT NULL,
  `LocationID2` INT NULL,
  `RefN1` INT NULL,
  `RefN2` INT NULL,
  `RefN3` INT NULL,
  `Ref1` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `Ref2` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `Ref3` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;
CREATE INDEX IF NOT EXISTS detail002_header_line ON `detail002` (`HeaderID`, `Line`);

-- The run lock of the store on a Galera cluster, where the server's named
-- locks do not hold across the nodes: one row per store, holding the lease
-- of the run that works on it (the holder, its host and process, since
-- when, and when the lease expires unless renewed). Other engines leave it
-- empty.
CREATE TABLE IF NOT EXISTS `palvo_run_lock` (
  `Name` VARCHAR(64) COLLATE utf8mb4_nopad_bin NOT NULL PRIMARY KEY,
  `Holder` VARCHAR(100) COLLATE utf8mb4_nopad_bin NULL,
  `Host` VARCHAR(255) COLLATE utf8mb4_nopad_bin NULL,
  `Process` BIGINT NULL,
  `Since` DATETIME NULL,
  `Expires` DATETIME NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;

-- The version of these definitions, read by conduit check. A store made
-- before this table existed is version 1.
CREATE TABLE IF NOT EXISTS `palvo_schema` (
  `Version` INT NOT NULL
) ENGINE=InnoDB;
INSERT INTO `palvo_schema` (`Version`)
  SELECT 2 FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM `palvo_schema` WHERE `Version` >= 2);
