#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/odbc/db_error.h"
#include "core/schema_version.h"
#include "tests/install/command.h"
#include "tests/support/engine.h"

// The schema files as an operator applies them with the engine's own client:
// twice on one store, and the upgrade from the first definitions.
namespace palvo::testing {
namespace {

const std::string kSchemaDir = std::string(PALVO_SOURCE_DIR) + "/schema/";
const std::string kFirstSchemaDir = std::string(PALVO_SOURCE_DIR) + "/tests/install/first_schema/";

// Two rows that share the code of a unique index: `first` and `second` add
// them, `repair` removes the second, `listed` is its line in the upgrade's
// list of duplicates (columns joined by '|', NULL empty).
struct KeyCase {
  const char* first;
  const char* second;
  const char* repair;
  const char* listed;
};

struct StoreKind {
  const char* name;
  Engine engine;
  const char* schema;     // file name in schema/ and tests/install/first_schema/
  const char* upgrade;    // file name in schema/; null: the engine had no first definitions
  const char* new_index;  // an index the upgrade adds
  const char* old_index;  // an index it drops
  std::vector<KeyCase> keys;
  const char* allowed;  // a row that shares a code with another but is no duplicate
};

std::vector<KeyCase> ReceivingKeys() {
  std::vector<KeyCase> keys = {
      {"INSERT INTO config (UniqueID, ConfigID, ElementID) VALUES (1, 257, 7)",
       "INSERT INTO config (UniqueID, ConfigID, ElementID) VALUES (2, 257, 7)",
       "DELETE FROM config WHERE UniqueID = 2", "config||257|7|2"},
      {"INSERT INTO vendor (UniqueID, ID) VALUES (1, 'V001')",
       "INSERT INTO vendor (UniqueID, ID) VALUES (2, 'V001')",
       "DELETE FROM vendor WHERE UniqueID = 2", "vendor|V001|||2"},
      {"INSERT INTO item (UniqueID, ID) VALUES (1, 'A100')",
       "INSERT INTO item (UniqueID, ID) VALUES (2, 'A100')", "DELETE FROM item WHERE UniqueID = 2",
       "item|A100|||2"},
      {"INSERT INTO vendoritem (UniqueID, VendorID, ID, ItemID) VALUES (1, 1, '0012345678905', 1)",
       "INSERT INTO vendoritem (UniqueID, VendorID, ID, ItemID) VALUES (2, 1, '0012345678905', 1)",
       "DELETE FROM vendoritem WHERE UniqueID = 2", "vendoritem|0012345678905|1|1|2"},
      {"INSERT INTO customer (UniqueID, ID) VALUES (1, 'C010')",
       "INSERT INTO customer (UniqueID, ID) VALUES (2, 'C010')",
       "DELETE FROM customer WHERE UniqueID = 2", "customer|C010|||2"},
      {"INSERT INTO customeritem (UniqueID, CustomerID, ID, ItemID) VALUES (1, 1, 'X1', 1)",
       "INSERT INTO customeritem (UniqueID, CustomerID, ID, ItemID) VALUES (2, 1, 'X2', 1)",
       "DELETE FROM customeritem WHERE UniqueID = 2", "customeritem||1|1|2"},
  };
  static const std::vector<std::string> kStatements = [] {
    std::vector<std::string> out;
    for (const char* table :
         {"hhmodvendor", "hhmoditem", "hhmodvendoritem", "hhmodcustomer", "hhmodcustomeritem"}) {
      std::string t = table;
      out.push_back("INSERT INTO " + t + " (HandHeldID, PCUID, HHUID) VALUES (3, 1, 501)");
      out.push_back("INSERT INTO " + t + " (HandHeldID, PCUID, HHUID) VALUES (3, 1, 502)");
      out.push_back("DELETE FROM " + t + " WHERE HHUID = 502");
      out.push_back(t + "||1|3|2");
    }
    return out;
  }();
  for (std::size_t i = 0; i < kStatements.size(); i += 4) {
    keys.push_back({kStatements[i].c_str(), kStatements[i + 1].c_str(), kStatements[i + 2].c_str(),
                    kStatements[i + 3].c_str()});
  }
  return keys;
}

const std::vector<StoreKind>& Kinds() {
  static const std::vector<StoreKind> kinds = {
      {"receiving SQLite", Engine::kSQLite, "receiving.sqlite.sql",
       "receiving.upgrade-1-to-2.sqlite.sql", "vendor_code_key", "vendor_code", ReceivingKeys(),
       // Another item under the same vendor and code.
       "INSERT INTO vendoritem (UniqueID, VendorID, ID, ItemID) VALUES (3, 1, '0012345678905', 2)"},
      {"receiving MariaDB", Engine::kMariaDB, "receiving.mariadb.sql",
       "receiving.upgrade-1-to-2.mariadb.sql", "vendor_code_key", "vendor_code", ReceivingKeys(),
       "INSERT INTO vendoritem (UniqueID, VendorID, ID, ItemID) VALUES (3, 1, '0012345678905', 2)"},
      {"receiving PostgreSQL", Engine::kPostgreSQL, "receiving.postgresql.sql", nullptr,
       "vendor_code_key", nullptr, ReceivingKeys(),
       "INSERT INTO vendoritem (UniqueID, VendorID, ID, ItemID) VALUES (3, 1, '0012345678905', 2)"},
      {"asset SQLite",
       Engine::kSQLite,
       "asset.sqlite.sql",
       "asset.upgrade-1-to-2.sqlite.sql",
       "master001_asset_key",
       "master001_asset",
       {{"INSERT INTO master001 (UniqueID, ModuleCode, Version, ID) VALUES (1, 1, 0, 'A-0001')",
         "INSERT INTO master001 (UniqueID, ModuleCode, Version, ID) VALUES (2, 1, 0, 'A-0001')",
         "DELETE FROM master001 WHERE UniqueID = 2", "master001|A-0001|1|0|2"}},
       // The same asset number in another module's list.
       "INSERT INTO master001 (UniqueID, ModuleCode, Version, ID) VALUES (3, 2, 0, 'A-0001')"},
  };
  return kinds;
}

std::string KindName(const ::testing::TestParamInfo<StoreKind>& info) {
  std::string name;
  for (char c : std::string(info.param.name)) name += (c == ' ' ? '_' : c);
  return name;
}

class SchemaFileTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  SchemaFileTest() : store_(GetParam().engine, /*with_schema=*/false) {}

  // Runs a script with the engine's client on the store.
  CommandResult Client(const std::string& script) {
    const ClientCommand client = store_.context().Client(store_.Address());
    return RunCommand(client.argv, script, client.env);
  }

  void ApplyCurrent() {
    CommandResult result = Client(kSchemaDir + GetParam().schema);
    ASSERT_EQ(result.exit_code, 0) << result.output;
  }

  std::string Version() { return store_.QueryValue(kSchemaVersionQuery); }

  bool HasIndex(const std::string& name) {
    return store_.QueryValue(store_.context().IndexCountQuery(name)) != "0";
  }

  bool Refused(const std::string& sql) {
    try {
      store_.Exec(sql);
    } catch (const DbError&) {
      return true;
    }
    return false;
  }

  // The client's output with MariaDB's tab-separated NULLs in sqlite3's form.
  static std::string Listing(std::string output) {
    for (char& c : output) {
      if (c == '\t') c = '|';
    }
    for (std::string::size_type at; (at = output.find("|NULL")) != std::string::npos;) {
      output.erase(at + 1, 4);
    }
    return output;
  }

  TestStore store_;
};

TEST_P(SchemaFileTest, AppliedTwiceKeepsTheRowsAndRecordsTheVersionOnce) {
  ApplyCurrent();
  for (const KeyCase& key : GetParam().keys) store_.Exec(key.first);
  ApplyCurrent();
  EXPECT_EQ(Version(), std::to_string(kSchemaVersion));
  EXPECT_EQ(store_.QueryValue("SELECT COUNT(*) FROM palvo_schema"), "1");
  for (const KeyCase& key : GetParam().keys) {
    SCOPED_TRACE(key.second);
    EXPECT_TRUE(Refused(key.second));
  }
  EXPECT_FALSE(Refused(GetParam().allowed));
}

using SchemaUpgradeTest = SchemaFileTest;

TEST_P(SchemaUpgradeTest, UpgradeListsDuplicatedCodesAndStopsBeforeChangingAnything) {
  CommandResult first = Client(kFirstSchemaDir + GetParam().schema);
  ASSERT_EQ(first.exit_code, 0) << first.output;
  for (const KeyCase& key : GetParam().keys) {
    store_.Exec(key.first);
    store_.Exec(key.second);
  }
  store_.Exec(GetParam().allowed);

  CommandResult refused = Client(kSchemaDir + GetParam().upgrade);
  EXPECT_NE(refused.exit_code, 0);
  std::string listing = Listing(refused.output);
  for (const KeyCase& key : GetParam().keys) {
    EXPECT_NE(listing.find(std::string(key.listed) + "\n"), std::string::npos)
        << key.listed << " not in:\n"
        << refused.output;
  }
  EXPECT_NE(refused.output.find("duplicated codes"), std::string::npos) << refused.output;
  EXPECT_FALSE(HasIndex(GetParam().new_index));
  EXPECT_TRUE(HasIndex(GetParam().old_index));
  EXPECT_TRUE(Refused(kSchemaVersionQuery)) << "palvo_schema was created";

  for (const KeyCase& key : GetParam().keys) store_.Exec(key.repair);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "upgrade" : "upgrade again");
    CommandResult upgraded = Client(kSchemaDir + GetParam().upgrade);
    ASSERT_EQ(upgraded.exit_code, 0) << upgraded.output;
    EXPECT_EQ(Version(), std::to_string(kSchemaVersion));
    EXPECT_EQ(store_.QueryValue("SELECT COUNT(*) FROM palvo_schema"), "1");
    EXPECT_TRUE(HasIndex(GetParam().new_index));
    EXPECT_FALSE(HasIndex(GetParam().old_index));
  }
  for (const KeyCase& key : GetParam().keys) {
    SCOPED_TRACE(key.second);
    EXPECT_TRUE(Refused(key.second));
  }
  // The current schema on the upgraded store finds nothing missing.
  ApplyCurrent();
}

// The stores made from first definitions, which the upgrade takes on.
std::vector<StoreKind> UpgradedKinds() {
  std::vector<StoreKind> kinds;
  for (const StoreKind& kind : Kinds()) {
    if (kind.upgrade != nullptr) kinds.push_back(kind);
  }
  return kinds;
}

INSTANTIATE_TEST_SUITE_P(Stores, SchemaFileTest, ::testing::ValuesIn(Kinds()), KindName);
INSTANTIATE_TEST_SUITE_P(Stores, SchemaUpgradeTest, ::testing::ValuesIn(UpgradedKinds()), KindName);

}  // namespace
}  // namespace palvo::testing
