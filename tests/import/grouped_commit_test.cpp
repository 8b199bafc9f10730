// The import commits its rows in groups. A connection killed in the middle
// of a group loses whole rows only, each with its flag, and the next import
// of the file, which stays, completes the store.
#include <gtest/gtest.h>

#include <string>

#include "core/odbc/db_error.h"
#include "tests/import/import_fixture.h"

namespace palvo::testing {
namespace {

// More vendors than one group holds.
constexpr int kVendors = 2500;
// The flag during which the connection dies: in the second group.
constexpr int kKilledAt = 1500;

std::string Code(int i) { return "V" + std::to_string(10000 + i); }

class GroupedCommitTest : public EngineImportTest {
 protected:
  // Every vendor known as "Old", with a change row for hand-held 1.
  void StoreVendors() {
    std::string vendors = "insert into vendor (UniqueID, ID, Descr) values ";
    std::string changes = "insert into hhmodvendor (HandHeldID, PCUID, ModiAttrib) values ";
    for (int i = 1; i <= kVendors; ++i) {
      const std::string comma = i == 1 ? "" : ", ";
      vendors += comma + "(" + std::to_string(i) + ", '" + Code(i) + "', 'Old')";
      changes += comma + "(1, " + std::to_string(i) + ", 0)";
    }
    store_.Exec(vendors);
    store_.Exec(changes);
  }
  static std::string File() {
    std::string text;
    for (int i = 1; i <= kVendors; ++i) text += "VND|" + Code(i) + "|New\n";
    return text;
  }
  int Written() { return std::stoi(Value("select count(*) from vendor where Descr = 'New'")); }
  int Flagged() {
    return std::stoi(Value("select count(*) from hhmodvendor where ModiAttrib = 1"));
  }
  // Vendors whose write and flag disagree.
  int HalfDone() {
    return std::stoi(
        Value("select count(*) from vendor v join hhmodvendor h on h.PCUID = v.UniqueID "
              "where (v.Descr = 'New') <> (h.ModiAttrib = 1)"));
  }
  // The connection dies under the pass: the server drops it, or (SQLite)
  // the session goes.
  void Kill(OdbcDatabase& session) {
    if (store_.engine() == Engine::kSQLite) {
      session.Close();
      return;
    }
    try {
      session.ExecuteSql("KILL CONNECTION CONNECTION_ID()");
    } catch (const DbError&) {
    }
  }
};

TEST_P(GroupedCommitTest, KilledConnectionLosesWholeRowsAndTheNextImportCompletesThem) {
  StoreVendors();
  WriteFile(import_path_, File());
  int flags = 0;
  ImportProcessor processor;
  processor.SetBeforeFlag([&](OdbcDatabase& session) {
    if (++flags == kKilledAt) Kill(session);
  });

  EXPECT_EQ(RunPasses(processor), -8);
  EXPECT_LT(Written(), kKilledAt);
  EXPECT_EQ(HalfDone(), 0);
  EXPECT_EQ(ReadFile(import_path_), File());

  boxes_.boxes.clear();
  ASSERT_EQ(Import(File()), 0);
  EXPECT_TRUE(boxes_.boxes.empty()) << ::testing::PrintToString(boxes_.boxes);
  EXPECT_EQ(Written(), kVendors);
  EXPECT_EQ(Flagged(), kVendors);
  EXPECT_FALSE(FileExists(import_path_));
}

INSTANTIATE_TEST_SUITE_P(Engines, GroupedCommitTest, ::testing::ValuesIn(kAllEngines),
                         EngineParamName);

}  // namespace
}  // namespace palvo::testing
