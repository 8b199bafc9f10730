-- Receiving data store for MariaDB or MySQL (MariaDB Connector/ODBC).
-- Apply with: mariadb -h HOST -u USER -p DATABASE < schema/receiving.mariadb.sql
-- Columns stand in the order the record classes bind them by position.
-- Texts compare byte for byte, with case and trailing blanks (a NO PAD
-- binary collation), as the import's lookups require. On MySQL 8 use
-- utf8mb4_0900_bin instead of utf8mb4_nopad_bin.

CREATE TABLE `config` (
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
CREATE INDEX config_list_text ON `config` (`ConfigID`, `ElementText`);
CREATE INDEX config_list_element ON `config` (`ConfigID`, `ElementID`);

CREATE TABLE `vendor` (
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
CREATE INDEX vendor_code ON `vendor` (`ID`);

CREATE TABLE `item` (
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
CREATE INDEX item_code ON `item` (`ID`);

CREATE TABLE `vendoritem` (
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
CREATE INDEX vendoritem_vendor_code ON `vendoritem` (`VendorID`, `ID`);

CREATE TABLE `customer` (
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
CREATE INDEX customer_code ON `customer` (`ID`);

CREATE TABLE `customeritem` (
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
CREATE INDEX customeritem_customer_item ON `customeritem` (`CustomerID`, `ItemID`);

CREATE TABLE `hhmodvendor` (
  `HandHeldID` INT NULL,
  `PCUID` INT NULL,
  `HHUID` INT NULL,
  `ModiAttrib` INT NULL,
  `DelAttrib` INT NULL,
  `ArcAttrib` INT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;
CREATE INDEX hhmodvendor_pcuid ON `hhmodvendor` (`PCUID`);

CREATE TABLE `hhmoditem` (
  `HandHeldID` INT NULL,
  `PCUID` INT NULL,
  `HHUID` INT NULL,
  `ModiAttrib` INT NULL,
  `DelAttrib` INT NULL,
  `ArcAttrib` INT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;
CREATE INDEX hhmoditem_pcuid ON `hhmoditem` (`PCUID`);

CREATE TABLE `hhmodvendoritem` (
  `HandHeldID` INT NULL,
  `PCUID` INT NULL,
  `HHUID` INT NULL,
  `ModiAttrib` INT NULL,
  `DelAttrib` INT NULL,
  `ArcAttrib` INT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;
CREATE INDEX hhmodvendoritem_pcuid ON `hhmodvendoritem` (`PCUID`);

CREATE TABLE `hhmodcustomer` (
  `HandHeldID` INT NULL,
  `PCUID` INT NULL,
  `HHUID` INT NULL,
  `ModiAttrib` INT NULL,
  `DelAttrib` INT NULL,
  `ArcAttrib` INT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;
CREATE INDEX hhmodcustomer_pcuid ON `hhmodcustomer` (`PCUID`);

CREATE TABLE `hhmodcustomeritem` (
  `HandHeldID` INT NULL,
  `PCUID` INT NULL,
  `HHUID` INT NULL,
  `ModiAttrib` INT NULL,
  `DelAttrib` INT NULL,
  `ArcAttrib` INT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin;
CREATE INDEX hhmodcustomeritem_pcuid ON `hhmodcustomeritem` (`PCUID`);

CREATE TABLE `header002` (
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
CREATE INDEX header002_status ON `header002` (`Status`);

CREATE TABLE `line002` (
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
CREATE INDEX line002_header_line ON `line002` (`HeaderID`, `Line`);

CREATE TABLE `detail002` (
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
CREATE INDEX detail002_header_line ON `detail002` (`HeaderID`, `Line`);
