// The import commits its rows in groups: the blocks of the set-wise form,
// or groups of rows in the row-by-row form. A connection killed in the
// middle of one loses whole rows only, each with its flag, and the next
// import of the file, which stays, completes the store.
#include <gtest/gtest.h>

#include <string>

#include "core/odbc/db_error.h"
#include "tests/import/import_fixture.h"

namespace palvo::testing {
namespace {

// More vendors than one group or block holds.
constexpr int kVendors = 2500;

// Where the connection dies: the flags are counted once a row in the
// row-by-row form, once a block in the set-wise form.
struct KillCase {
  const char* name;
  bool row_by_row;
  int killed_at;     // the flag during which it dies: in the second group
  Status status;     // of the pass that loses it
  int most_written;  // rows written at most before it
};
void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

const KillCase kKillCases[] = {
    // The failed flag's row goes with its group; the commit fails.
    {"RowByRow", true, 1500, -8, 1499},
    // The block is rolled back and taken row by row, whose first query
    // finds the connection gone.
    {"SetWise", false, 2, -3, 1000},
};

std::string Code(int i) { return "V" + std::to_string(10000 + i); }

class GroupedCommitTest : public CaseImportTest<KillCase> {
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
  void Kill(OdbcDatabase& session) { store_.context().EndSessionFromTheServer(session); }
};

TEST_P(GroupedCommitTest, KilledConnectionLosesWholeRowsAndTheNextImportCompletesThem) {
  const KillCase& c = TestCase();
  StoreVendors();
  WriteFile(import_path_, File());
  int flags = 0;
  ImportProcessor processor;
  processor.SetRowByRow(c.row_by_row);
  processor.SetBeforeFlag([&](OdbcDatabase& session) {
    if (++flags == c.killed_at) Kill(session);
  });

  EXPECT_EQ(RunPasses(processor), c.status);
  EXPECT_LE(Written(), c.most_written);
  EXPECT_GT(Written(), 0);
  EXPECT_EQ(HalfDone(), 0);
  EXPECT_EQ(ReadFile(import_path_), File());

  boxes_.boxes.clear();
  ASSERT_EQ(Import(File()), 0);
  EXPECT_TRUE(boxes_.boxes.empty()) << ::testing::PrintToString(boxes_.boxes);
  EXPECT_EQ(Written(), kVendors);
  EXPECT_EQ(Flagged(), kVendors);
  EXPECT_FALSE(FileExists(import_path_));
}

INSTANTIATE_TEST_SUITE_P(Cases, GroupedCommitTest,
                         ::testing::Combine(::testing::ValuesIn(kAllEngines),
                                            ::testing::ValuesIn(kKillCases)),
                         CaseName<KillCase>);

// The server drops the connection in the middle of the statement that
// writes the second block's rows (sent as one parameter array where the
// engine takes arrays): the block is lost whole and nothing of it is left
// written without its flag.
struct ArrayKillCase {
  const char* name;
  bool vendors_stored;  // the block's rows are changed, else new
  const char* trigger;  // kills the connection at the row of Code(1500)
};
void PrintTo(const ArrayKillCase& c, std::ostream* os) { *os << c.name; }

const ArrayKillCase kArrayKillCases[] = {
    {"NewRows", false,
     "CREATE TRIGGER kill_in_array BEFORE INSERT ON vendor FOR EACH ROW BEGIN IF NEW.ID = "
     "'V11500' THEN KILL CONNECTION CONNECTION_ID(); END IF; END"},
    {"ChangedRows", true,
     "CREATE TRIGGER kill_in_array BEFORE UPDATE ON vendor FOR EACH ROW BEGIN IF OLD.ID = "
     "'V11500' THEN KILL CONNECTION CONNECTION_ID(); END IF; END"},
};

class KilledInsideTheWrite : public CaseImportTest<ArrayKillCase> {
 protected:
  int Written() { return std::stoi(Value("select count(*) from vendor where Descr = 'New'")); }
};

TEST_P(KilledInsideTheWrite, LosesTheBlockWholeAndTheNextImportCompletesIt) {
  const ArrayKillCase& c = TestCase();
  std::string file;
  for (int i = 1; i <= kVendors; ++i) file += "VND|" + Code(i) + "|New\n";
  if (c.vendors_stored) {
    std::string vendors = "insert into vendor (UniqueID, ID, Descr) values ";
    for (int i = 1; i <= kVendors; ++i) {
      vendors += (i == 1 ? "(" : ", (") + std::to_string(i) + ", '" + Code(i) + "', 'Old')";
    }
    store_.Exec(vendors);
    store_.Exec(
        "insert into hhmodvendor (HandHeldID, PCUID, ModiAttrib) select 1, UniqueID, 0 "
        "from vendor");
  }
  store_.Exec(c.trigger);
  WriteFile(import_path_, file);
  ImportProcessor processor;

  // The block's replay finds the connection gone at its first query.
  EXPECT_EQ(RunPasses(processor), -3);
  EXPECT_EQ(Written(), 1000);  // the first block, committed
  if (c.vendors_stored) {
    EXPECT_EQ(Value("select count(*) from hhmodvendor where ModiAttrib = 1"), "1000");
  }
  EXPECT_EQ(ReadFile(import_path_), file);

  store_.Exec("DROP TRIGGER kill_in_array");
  boxes_.boxes.clear();
  ASSERT_EQ(Import(file), 0);
  EXPECT_TRUE(boxes_.boxes.empty()) << ::testing::PrintToString(boxes_.boxes);
  EXPECT_EQ(Written(), kVendors);
  if (c.vendors_stored) {
    EXPECT_EQ(Value("select count(*) from hhmodvendor where ModiAttrib = 1"),
              std::to_string(kVendors));
  }
}

// Only a server can drop the connection in the middle of a statement.
INSTANTIATE_TEST_SUITE_P(Cases, KilledInsideTheWrite,
                         ::testing::Combine(::testing::Values(Engine::kMariaDB),
                                            ::testing::ValuesIn(kArrayKillCases)),
                         CaseName<ArrayKillCase>);

}  // namespace
}  // namespace palvo::testing
