-- Brings a receiving data store made from the first definitions (no unique
-- indexes, no palvo_schema table) up to version 2.
-- Apply with: mariadb -h HOST -u USER -p DATABASE < receiving.upgrade-1-to-2.mariadb.sql
-- It first lists every code that more than one row carries (TableName, the
-- Code and the two numbers that identify the row with it, and how many rows
-- carry them) and stops before it changes anything when there is one.
-- Otherwise it adds the unique indexes, drops the plain indexes they replace
-- and records version 2. Running it again on an upgraded store changes
-- nothing. It needs MariaDB 10.1.4 or later (BEGIN NOT ATOMIC, CREATE INDEX
-- IF NOT EXISTS).

CREATE TEMPORARY TABLE upgrade_duplicates AS
  SELECT 'config' AS TableName, NULL AS Code, `ConfigID` AS FirstKey, `ElementID` AS SecondKey, COUNT(*) AS Copies
    FROM `config` WHERE `ConfigID` IS NOT NULL AND `ElementID` IS NOT NULL
    GROUP BY `ConfigID`, `ElementID` HAVING COUNT(*) > 1
UNION ALL
  SELECT 'vendor' AS TableName, `ID` AS Code, NULL AS FirstKey, NULL AS SecondKey, COUNT(*) AS Copies
    FROM `vendor` WHERE `ID` IS NOT NULL
    GROUP BY `ID` HAVING COUNT(*) > 1
UNION ALL
  SELECT 'item' AS TableName, `ID` AS Code, NULL AS FirstKey, NULL AS SecondKey, COUNT(*) AS Copies
    FROM `item` WHERE `ID` IS NOT NULL
    GROUP BY `ID` HAVING COUNT(*) > 1
UNION ALL
  SELECT 'vendoritem' AS TableName, `ID` AS Code, `VendorID` AS FirstKey, `ItemID` AS SecondKey, COUNT(*) AS Copies
    FROM `vendoritem` WHERE `ID` IS NOT NULL AND `VendorID` IS NOT NULL AND `ItemID` IS NOT NULL
    GROUP BY `ID`, `VendorID`, `ItemID` HAVING COUNT(*) > 1
UNION ALL
  SELECT 'customer' AS TableName, `ID` AS Code, NULL AS FirstKey, NULL AS SecondKey, COUNT(*) AS Copies
    FROM `customer` WHERE `ID` IS NOT NULL
    GROUP BY `ID` HAVING COUNT(*) > 1
UNION ALL
  SELECT 'customeritem' AS TableName, NULL AS Code, `CustomerID` AS FirstKey, `ItemID` AS SecondKey, COUNT(*) AS Copies
    FROM `customeritem` WHERE `CustomerID` IS NOT NULL AND `ItemID` IS NOT NULL
    GROUP BY `CustomerID`, `ItemID` HAVING COUNT(*) > 1
UNION ALL
  SELECT 'hhmodvendor' AS TableName, NULL AS Code, `PCUID` AS FirstKey, `HandHeldID` AS SecondKey, COUNT(*) AS Copies
    FROM `hhmodvendor` WHERE `PCUID` IS NOT NULL AND `HandHeldID` IS NOT NULL
    GROUP BY `PCUID`, `HandHeldID` HAVING COUNT(*) > 1
UNION ALL
  SELECT 'hhmoditem' AS TableName, NULL AS Code, `PCUID` AS FirstKey, `HandHeldID` AS SecondKey, COUNT(*) AS Copies
    FROM `hhmoditem` WHERE `PCUID` IS NOT NULL AND `HandHeldID` IS NOT NULL
    GROUP BY `PCUID`, `HandHeldID` HAVING COUNT(*) > 1
UNION ALL
  SELECT 'hhmodvendoritem' AS TableName, NULL AS Code, `PCUID` AS FirstKey, `HandHeldID` AS SecondKey, COUNT(*) AS Copies
    FROM `hhmodvendoritem` WHERE `PCUID` IS NOT NULL AND `HandHeldID` IS NOT NULL
    GROUP BY `PCUID`, `HandHeldID` HAVING COUNT(*) > 1
UNION ALL
  SELECT 'hhmodcustomer' AS TableName, NULL AS Code, `PCUID` AS FirstKey, `HandHeldID` AS SecondKey, COUNT(*) AS Copies
    FROM `hhmodcustomer` WHERE `PCUID` IS NOT NULL AND `HandHeldID` IS NOT NULL
    GROUP BY `PCUID`, `HandHeldID` HAVING COUNT(*) > 1
UNION ALL
  SELECT 'hhmodcustomeritem' AS TableName, NULL AS Code, `PCUID` AS FirstKey, `HandHeldID` AS SecondKey, COUNT(*) AS Copies
    FROM `hhmodcustomeritem` WHERE `PCUID` IS NOT NULL AND `HandHeldID` IS NOT NULL
    GROUP BY `PCUID`, `HandHeldID` HAVING COUNT(*) > 1;
SELECT * FROM upgrade_duplicates;

-- Stops the script (the mariadb client ends at the first error) when a code
-- is duplicated.
DELIMITER //
BEGIN NOT ATOMIC
  IF EXISTS (SELECT 1 FROM upgrade_duplicates) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'duplicated codes, listed above: merge or delete the extra rows, then run this script again';
  END IF;
END//
DELIMITER ;

CREATE UNIQUE INDEX IF NOT EXISTS config_element_key ON `config` (`ConfigID`, `ElementID`);
CREATE UNIQUE INDEX IF NOT EXISTS vendor_code_key ON `vendor` (`ID`);
CREATE UNIQUE INDEX IF NOT EXISTS item_code_key ON `item` (`ID`);
CREATE UNIQUE INDEX IF NOT EXISTS vendoritem_key ON `vendoritem` (`VendorID`, `ID`, `ItemID`);
CREATE UNIQUE INDEX IF NOT EXISTS customer_code_key ON `customer` (`ID`);
CREATE UNIQUE INDEX IF NOT EXISTS customeritem_key ON `customeritem` (`CustomerID`, `ItemID`);
CREATE UNIQUE INDEX IF NOT EXISTS hhmodvendor_key ON `hhmodvendor` (`PCUID`, `HandHeldID`);
CREATE UNIQUE INDEX IF NOT EXISTS hhmoditem_key ON `hhmoditem` (`PCUID`, `HandHeldID`);
CREATE UNIQUE INDEX IF NOT EXISTS hhmodvendoritem_key ON `hhmodvendoritem` (`PCUID`, `HandHeldID`);
CREATE UNIQUE INDEX IF NOT EXISTS hhmodcustomer_key ON `hhmodcustomer` (`PCUID`, `HandHeldID`);
CREATE UNIQUE INDEX IF NOT EXISTS hhmodcustomeritem_key ON `hhmodcustomeritem` (`PCUID`, `HandHeldID`);

DROP INDEX IF EXISTS config_list_element ON `config`;
DROP INDEX IF EXISTS vendor_code ON `vendor`;
DROP INDEX IF EXISTS item_code ON `item`;
DROP INDEX IF EXISTS vendoritem_vendor_code ON `vendoritem`;
DROP INDEX IF EXISTS customer_code ON `customer`;
DROP INDEX IF EXISTS customeritem_customer_item ON `customeritem`;
DROP INDEX IF EXISTS hhmodvendor_pcuid ON `hhmodvendor`;
DROP INDEX IF EXISTS hhmoditem_pcuid ON `hhmoditem`;
DROP INDEX IF EXISTS hhmodvendoritem_pcuid ON `hhmodvendoritem`;
DROP INDEX IF EXISTS hhmodcustomer_pcuid ON `hhmodcustomer`;
DROP INDEX IF EXISTS hhmodcustomeritem_pcuid ON `hhmodcustomeritem`;

CREATE TABLE IF NOT EXISTS `palvo_schema` (
  `Version` INT NOT NULL
) ENGINE=InnoDB;
INSERT INTO `palvo_schema` (`Version`)
  SELECT 2 FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM `palvo_schema` WHERE `Version` >= 2);
