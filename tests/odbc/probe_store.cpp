#include "tests/odbc/probe_store.h"

#include "core/odbc/odbc_recordset.h"

namespace palvo::testing {
namespace {

// A second, explicit key query keeps this helper independent of the
// identity query under test.
class CountRecord : public OdbcRecordset {
 public:
  using OdbcRecordset::OdbcRecordset;
  void DoFieldExchange(FieldExchange& fx) override { fx.Long("Value", Value); }
  std::int32_t Value = 0;

 protected:
  const char* TableName() const override { return "probe"; }
};

}  // namespace

void ProbeRecord::DoFieldExchange(FieldExchange& fx) {
  fx.Long("UniqueID", UniqueID);
  fx.Text("Code", Code);
  fx.Long("Amount", Amount);
  fx.Short("Flag", Flag);
  fx.Date("Stamp", Stamp);
  fx.Text("Note", Note);
}

void ProbeLineRecord::DoFieldExchange(FieldExchange& fx) {
  fx.Long("HeaderID", HeaderID);
  fx.Long("Line", Line);
  fx.Text("Code", Code);
}

ProbeStoreTest::ProbeStoreTest() : store_(GetParam(), false) { CreateProbeTables(store_); }

void CreateProbeTables(TestStore& store) {
  if (store.engine() == Engine::kSQLite) {
    store.Exec(
        "CREATE TABLE probe (UniqueID INTEGER PRIMARY KEY AUTOINCREMENT, Code VARCHAR(255) NULL, "
        "Amount INTEGER NULL, Flag SMALLINT NULL, Stamp TIMESTAMP NULL, Note VARCHAR(1000) NULL)");
    store.Exec(
        "CREATE TABLE probe_line (HeaderID INTEGER NULL, Line INTEGER NULL, "
        "Code VARCHAR(255) NULL)");
  } else {
    store.Exec(
        "CREATE TABLE probe (UniqueID INT NOT NULL AUTO_INCREMENT PRIMARY KEY, "
        "Code VARCHAR(255) NULL, Amount INT NULL, Flag SMALLINT NULL, Stamp DATETIME NULL, "
        "Note VARCHAR(1000) NULL) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 "
        "COLLATE=utf8mb4_nopad_bin");
    store.Exec(
        "CREATE TABLE probe_line (HeaderID INT NULL, Line INT NULL, "
        "Code VARCHAR(255) NULL) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 "
        "COLLATE=utf8mb4_nopad_bin");
  }
}

std::int32_t ProbeStoreTest::AddProbe(const std::string& code, std::int32_t amount,
                                      const std::string& note) {
  ProbeRecord probe(db());
  probe.AddNew();
  probe.SetFieldNull("UniqueID");
  probe.Code = code;
  probe.Amount = amount;
  probe.Note = note;
  probe.Update();
  CountRecord key(db());
  key.Open("SELECT MAX(UniqueID) FROM probe");
  return key.Value;
}

}  // namespace palvo::testing
