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
  const EngineContext& context = store.context();
  store.Exec("CREATE TABLE probe (UniqueID " + context.KeyColumnType() +
             ", Code VARCHAR(255) NULL, Amount INTEGER NULL, Flag SMALLINT NULL, Stamp " +
             context.DateTimeType() + " NULL, Note VARCHAR(1000) NULL)" + context.TableOptions());
  store.Exec(
      "CREATE TABLE probe_line (HeaderID INTEGER NULL, Line INTEGER NULL, Code VARCHAR(255) "
      "NULL)" +
      context.TableOptions());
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
