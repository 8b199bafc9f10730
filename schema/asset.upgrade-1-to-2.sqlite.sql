-- Brings an asset data store made from the first definitions (no unique
-- indexes, no palvo_schema table) up to version 2.
-- Apply with: sqlite3 ASSET.db < asset.upgrade-1-to-2.sqlite.sql
-- It first lists every code that more than one row carries (TableName, the
-- Code and the two numbers that identify the row with it, and how many rows
-- carry them) and stops before it changes anything when there is one.
-- Otherwise it adds the unique indexes, drops the plain indexes they replace
-- and records version 2. Running it again on an upgraded store changes
-- nothing.

.bail on
.headers on

CREATE TEMP VIEW upgrade_duplicates AS
  SELECT 'master001' AS TableName, ID AS Code, ModuleCode AS FirstKey, Version AS SecondKey, COUNT(*) AS Copies
    FROM master001 WHERE ID IS NOT NULL AND ModuleCode IS NOT NULL AND Version IS NOT NULL
    GROUP BY ID, ModuleCode, Version HAVING COUNT(*) > 1
UNION ALL
  SELECT 'config' AS TableName, NULL AS Code, ConfigID AS FirstKey, ElementID AS SecondKey, COUNT(*) AS Copies
    FROM config WHERE ConfigID IS NOT NULL AND ElementID IS NOT NULL
    GROUP BY ConfigID, ElementID HAVING COUNT(*) > 1
UNION ALL
  SELECT 'hhmodconfig' AS TableName, NULL AS Code, PCUID AS FirstKey, HandHeldID AS SecondKey, COUNT(*) AS Copies
    FROM hhmodconfig WHERE PCUID IS NOT NULL AND HandHeldID IS NOT NULL
    GROUP BY PCUID, HandHeldID HAVING COUNT(*) > 1
UNION ALL
  SELECT 'hhmodmaster001' AS TableName, NULL AS Code, PCUID AS FirstKey, HandHeldID AS SecondKey, COUNT(*) AS Copies
    FROM hhmodmaster001 WHERE PCUID IS NOT NULL AND HandHeldID IS NOT NULL
    GROUP BY PCUID, HandHeldID HAVING COUNT(*) > 1;
SELECT * FROM upgrade_duplicates;

-- Stops the script (sqlite3 -bail) when a code is duplicated.
CREATE TEMP TABLE upgrade_guard (Duplicates INTEGER);
CREATE TEMP TRIGGER upgrade_guard_stop BEFORE INSERT ON upgrade_guard
  WHEN NEW.Duplicates > 0
BEGIN
  SELECT RAISE(ABORT, 'duplicated codes, listed above: merge or delete the extra rows, then run this script again');
END;
INSERT INTO upgrade_guard SELECT COUNT(*) FROM upgrade_duplicates;

BEGIN;
CREATE UNIQUE INDEX IF NOT EXISTS master001_asset_key ON master001 (ID, ModuleCode, Version);

DROP INDEX IF EXISTS master001_asset;

CREATE TABLE IF NOT EXISTS palvo_schema (
  Version INTEGER NOT NULL
);
INSERT INTO palvo_schema (Version)
  SELECT 2 WHERE NOT EXISTS (SELECT 1 FROM palvo_schema WHERE Version >= 2);
COMMIT;
