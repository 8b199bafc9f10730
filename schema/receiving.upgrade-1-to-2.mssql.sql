-- Brings a receiving data store made from the first definitions (no unique
-- indexes, no palvo_schema table) up to version 2.
-- Apply with: sqlcmd -b -S HOST -U USER -d DATABASE -i receiving.upgrade-1-to-2.mssql.sql
-- It first lists every code that more than one row carries (TableName, the
-- Code and the two numbers that identify the row with it, and how many rows
-- carry them) and stops before it changes anything when there is one.
-- Otherwise it adds the unique indexes, drops the plain indexes they replace
-- and records version 2. Running it again on an upgraded store changes
-- nothing.

SET NOCOUNT ON;
SELECT * INTO #upgrade_duplicates FROM (
  SELECT 'config' AS TableName, CAST(NULL AS VARCHAR(255)) AS Code, [ConfigID] AS FirstKey, [ElementID] AS SecondKey, COUNT(*) AS Copies
    FROM [config] WHERE [ConfigID] IS NOT NULL AND [ElementID] IS NOT NULL
    GROUP BY [ConfigID], [ElementID] HAVING COUNT(*) > 1
UNION ALL
  SELECT 'vendor' AS TableName, [ID] AS Code, NULL AS FirstKey, NULL AS SecondKey, COUNT(*) AS Copies
    FROM [vendor] WHERE [ID] IS NOT NULL
    GROUP BY [ID] HAVING COUNT(*) > 1
UNION ALL
  SELECT 'item' AS TableName, [ID] AS Code, NULL AS FirstKey, NULL AS SecondKey, COUNT(*) AS Copies
    FROM [item] WHERE [ID] IS NOT NULL
    GROUP BY [ID] HAVING COUNT(*) > 1
UNION ALL
  SELECT 'vendoritem' AS TableName, [ID] AS Code, [VendorID] AS FirstKey, [ItemID] AS SecondKey, COUNT(*) AS Copies
    FROM [vendoritem] WHERE [ID] IS NOT NULL AND [VendorID] IS NOT NULL AND [ItemID] IS NOT NULL
    GROUP BY [ID], [VendorID], [ItemID] HAVING COUNT(*) > 1
UNION ALL
  SELECT 'customer' AS TableName, [ID] AS Code, NULL AS FirstKey, NULL AS SecondKey, COUNT(*) AS Copies
    FROM [customer] WHERE [ID] IS NOT NULL
    GROUP BY [ID] HAVING COUNT(*) > 1
UNION ALL
  SELECT 'customeritem' AS TableName, CAST(NULL AS VARCHAR(255)) AS Code, [CustomerID] AS FirstKey, [ItemID] AS SecondKey, COUNT(*) AS Copies
    FROM [customeritem] WHERE [CustomerID] IS NOT NULL AND [ItemID] IS NOT NULL
    GROUP BY [CustomerID], [ItemID] HAVING COUNT(*) > 1
UNION ALL
  SELECT 'hhmodvendor' AS TableName, CAST(NULL AS VARCHAR(255)) AS Code, [PCUID] AS FirstKey, [HandHeldID] AS SecondKey, COUNT(*) AS Copies
    FROM [hhmodvendor] WHERE [PCUID] IS NOT NULL AND [HandHeldID] IS NOT NULL
    GROUP BY [PCUID], [HandHeldID] HAVING COUNT(*) > 1
UNION ALL
  SELECT 'hhmoditem' AS TableName, CAST(NULL AS VARCHAR(255)) AS Code, [PCUID] AS FirstKey, [HandHeldID] AS SecondKey, COUNT(*) AS Copies
    FROM [hhmoditem] WHERE [PCUID] IS NOT NULL AND [HandHeldID] IS NOT NULL
    GROUP BY [PCUID], [HandHeldID] HAVING COUNT(*) > 1
UNION ALL
  SELECT 'hhmodvendoritem' AS TableName, CAST(NULL AS VARCHAR(255)) AS Code, [PCUID] AS FirstKey, [HandHeldID] AS SecondKey, COUNT(*) AS Copies
    FROM [hhmodvendoritem] WHERE [PCUID] IS NOT NULL AND [HandHeldID] IS NOT NULL
    GROUP BY [PCUID], [HandHeldID] HAVING COUNT(*) > 1
UNION ALL
  SELECT 'hhmodcustomer' AS TableName, CAST(NULL AS VARCHAR(255)) AS Code, [PCUID] AS FirstKey, [HandHeldID] AS SecondKey, COUNT(*) AS Copies
    FROM [hhmodcustomer] WHERE [PCUID] IS NOT NULL AND [HandHeldID] IS NOT NULL
    GROUP BY [PCUID], [HandHeldID] HAVING COUNT(*) > 1
UNION ALL
  SELECT 'hhmodcustomeritem' AS TableName, CAST(NULL AS VARCHAR(255)) AS Code, [PCUID] AS FirstKey, [HandHeldID] AS SecondKey, COUNT(*) AS Copies
    FROM [hhmodcustomeritem] WHERE [PCUID] IS NOT NULL AND [HandHeldID] IS NOT NULL
    GROUP BY [PCUID], [HandHeldID] HAVING COUNT(*) > 1
) AS duplicates;

IF EXISTS (SELECT 1 FROM #upgrade_duplicates)
BEGIN
  SELECT * FROM #upgrade_duplicates;
  RAISERROR('duplicated codes, listed above: merge or delete the extra rows, then run this script again', 16, 1);
  RETURN;
END;

-- All or nothing: a failure rolls every change back.
SET XACT_ABORT ON;
BEGIN TRANSACTION;

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'config_element_key' AND object_id = OBJECT_ID(N'config'))
  CREATE UNIQUE INDEX config_element_key ON [config] ([ConfigID], [ElementID]) WHERE [ConfigID] IS NOT NULL AND [ElementID] IS NOT NULL;
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'vendor_code_key' AND object_id = OBJECT_ID(N'vendor'))
  CREATE UNIQUE INDEX vendor_code_key ON [vendor] ([ID]) WHERE [ID] IS NOT NULL;
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'item_code_key' AND object_id = OBJECT_ID(N'item'))
  CREATE UNIQUE INDEX item_code_key ON [item] ([ID]) WHERE [ID] IS NOT NULL;
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'vendoritem_key' AND object_id = OBJECT_ID(N'vendoritem'))
  CREATE UNIQUE INDEX vendoritem_key ON [vendoritem] ([VendorID], [ID], [ItemID]) WHERE [VendorID] IS NOT NULL AND [ID] IS NOT NULL AND [ItemID] IS NOT NULL;
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'customer_code_key' AND object_id = OBJECT_ID(N'customer'))
  CREATE UNIQUE INDEX customer_code_key ON [customer] ([ID]) WHERE [ID] IS NOT NULL;
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'customeritem_key' AND object_id = OBJECT_ID(N'customeritem'))
  CREATE UNIQUE INDEX customeritem_key ON [customeritem] ([CustomerID], [ItemID]) WHERE [CustomerID] IS NOT NULL AND [ItemID] IS NOT NULL;
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'hhmodvendor_key' AND object_id = OBJECT_ID(N'hhmodvendor'))
  CREATE UNIQUE INDEX hhmodvendor_key ON [hhmodvendor] ([PCUID], [HandHeldID]) WHERE [PCUID] IS NOT NULL AND [HandHeldID] IS NOT NULL;
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'hhmoditem_key' AND object_id = OBJECT_ID(N'hhmoditem'))
  CREATE UNIQUE INDEX hhmoditem_key ON [hhmoditem] ([PCUID], [HandHeldID]) WHERE [PCUID] IS NOT NULL AND [HandHeldID] IS NOT NULL;
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'hhmodvendoritem_key' AND object_id = OBJECT_ID(N'hhmodvendoritem'))
  CREATE UNIQUE INDEX hhmodvendoritem_key ON [hhmodvendoritem] ([PCUID], [HandHeldID]) WHERE [PCUID] IS NOT NULL AND [HandHeldID] IS NOT NULL;
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'hhmodcustomer_key' AND object_id = OBJECT_ID(N'hhmodcustomer'))
  CREATE UNIQUE INDEX hhmodcustomer_key ON [hhmodcustomer] ([PCUID], [HandHeldID]) WHERE [PCUID] IS NOT NULL AND [HandHeldID] IS NOT NULL;
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'hhmodcustomeritem_key' AND object_id = OBJECT_ID(N'hhmodcustomeritem'))
  CREATE UNIQUE INDEX hhmodcustomeritem_key ON [hhmodcustomeritem] ([PCUID], [HandHeldID]) WHERE [PCUID] IS NOT NULL AND [HandHeldID] IS NOT NULL;

IF EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'config_list_element' AND object_id = OBJECT_ID(N'config'))
  DROP INDEX config_list_element ON [config];
IF EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'vendor_code' AND object_id = OBJECT_ID(N'vendor'))
  DROP INDEX vendor_code ON [vendor];
IF EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'item_code' AND object_id = OBJECT_ID(N'item'))
  DROP INDEX item_code ON [item];
IF EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'vendoritem_vendor_code' AND object_id = OBJECT_ID(N'vendoritem'))
  DROP INDEX vendoritem_vendor_code ON [vendoritem];
IF EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'customer_code' AND object_id = OBJECT_ID(N'customer'))
  DROP INDEX customer_code ON [customer];
IF EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'customeritem_customer_item' AND object_id = OBJECT_ID(N'customeritem'))
  DROP INDEX customeritem_customer_item ON [customeritem];
IF EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'hhmodvendor_pcuid' AND object_id = OBJECT_ID(N'hhmodvendor'))
  DROP INDEX hhmodvendor_pcuid ON [hhmodvendor];
IF EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'hhmoditem_pcuid' AND object_id = OBJECT_ID(N'hhmoditem'))
  DROP INDEX hhmoditem_pcuid ON [hhmoditem];
IF EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'hhmodvendoritem_pcuid' AND object_id = OBJECT_ID(N'hhmodvendoritem'))
  DROP INDEX hhmodvendoritem_pcuid ON [hhmodvendoritem];
IF EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'hhmodcustomer_pcuid' AND object_id = OBJECT_ID(N'hhmodcustomer'))
  DROP INDEX hhmodcustomer_pcuid ON [hhmodcustomer];
IF EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'hhmodcustomeritem_pcuid' AND object_id = OBJECT_ID(N'hhmodcustomeritem'))
  DROP INDEX hhmodcustomeritem_pcuid ON [hhmodcustomeritem];

IF OBJECT_ID(N'palvo_schema', N'U') IS NULL
CREATE TABLE [palvo_schema] (
  [Version] INT NOT NULL
);
INSERT INTO [palvo_schema] ([Version])
  SELECT 2 WHERE NOT EXISTS (SELECT 1 FROM [palvo_schema] WHERE [Version] >= 2);
COMMIT TRANSACTION;
