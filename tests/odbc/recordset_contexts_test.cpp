// One recordset test body on three contexts: the ODBC layer on the SQLite
// driver, the ODBC layer on MariaDB, and the asset store's layer on the
// SQLite C API. Both layers build their writes with one row writer; these
// tests hold them to the same rules.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "asset/store/dao_recordset.h"
#include "asset/store/sqlite_database.h"
#include "asset/store/sqlite_error.h"
#include "core/odbc/odbc_recordset.h"
#include "tests/asset/asset_store.h"
#include "tests/odbc/probe_store.h"
#include "tests/support/engine.h"
#include "tests/support/temp_dir.h"

namespace palvo::testing {
namespace {

using Rows = std::vector<std::string>;

// Table probe on either layer: UniqueID, Code, Amount, Flag, Stamp, Note.
template <class Base>
class Probe : public Base {
 public:
  using Base::Base;
  // The ODBC layer binds the columns of SELECT * by position, so these calls must keep the order
  // of the table's columns. A swapped pair would still compile and fill the wrong fields.
  void DoFieldExchange(FieldExchange& fx) override {
    fx.Long("UniqueID", UniqueID);
    fx.Text("Code", Code);
    fx.Long("Amount", Amount);
    fx.Short("Flag", Flag);
    fx.Date("Stamp", Stamp);
    fx.Text("Note", Note);
  }
  std::int32_t UniqueID = 0;
  std::string Code;
  std::int32_t Amount = 0;
  std::int16_t Flag = 0;
  OptionalDateTime Stamp;
  std::string Note;

 protected:
  const char* TableName() const override { return "probe"; }
};

// The new-key query on either layer.
template <class Base>
class Identity : public Base {
 public:
  using Base::Base;
  void DoFieldExchange(FieldExchange& fx) override { fx.Long("ID", ID); }
  std::int32_t ID = 0;

 protected:
  const char* TableName() const override { return "probe"; }
};

// Puts a '|' before each value but the first, so an empty column still shows: 812, empty text and
// 0 give "812||0". A value that holds a '|' itself could not be told from two columns.
Rows Joined(const std::vector<std::vector<std::string>>& rows) {
  Rows joined;
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) line += (i ? "|" : "") + row[i];
    joined.push_back(line);
  }
  return joined;
}

// The ODBC layer on a fresh store of one engine.
template <Engine kEngine>
class OdbcContext {
 public:
  using Record = Probe<OdbcRecordset>;
  using Key = Identity<OdbcRecordset>;
  using Error = DbError;
  using Session = OdbcDatabase;
  static std::string Name() { return std::string("OdbcOn") + EngineName(kEngine); }

  OdbcContext() : store_(kEngine, false) { CreateProbeTables(store_); }
  Session& session() { return store_.Db(); }
  // On the layer's own session, also while a record object is open.
  void Exec(const std::string& sql) { store_.Exec(sql); }
  Rows Query(const std::string& sql) { return Joined(store_.Query(sql)); }

 private:
  TestStore store_;
};

// The asset store's layer on an SQLite file of its own.
class SqliteContext {
 public:
  using Record = Probe<asset::DaoRecordset>;
  using Key = Identity<asset::DaoRecordset>;
  using Error = asset::SqliteError;
  using Session = asset::SqliteDatabase;
  static std::string Name() { return "SqliteApi"; }

  // The table is made through file_ before database_ opens the same path. AUTOINCREMENT hands out
  // a key above the highest one used so far, so a row inserted with key 811 is followed by 812.
  SqliteContext() {
    file_.Exec(
        "CREATE TABLE probe (UniqueID INTEGER PRIMARY KEY AUTOINCREMENT, Code VARCHAR(255) NULL, "
        "Amount INTEGER NULL, Flag SMALLINT NULL, Stamp DATETIME NULL, Note VARCHAR(1000) NULL)");
    database_.Open(file_.path());
  }
  Session& session() { return database_; }
  void Exec(const std::string& sql) { database_.Execute(sql); }
  Rows Query(const std::string& sql) { return file_.Rows(sql); }

 private:
  // The order of these members matters: file_ takes its path from dir_, and destruction runs
  // backwards, so database_ and file_ go before the directory that holds their file.
  TempDir dir_;
  AssetStore file_{dir_.File("probe.db")};
  asset::SqliteDatabase database_;
};

// GoogleTest builds a new fixture for each test, so each test has a context of its own. The base
// class depends on Context, which is why the test bodies reach its members through this->.
template <class Context>
class RecordsetContextTest : public ::testing::Test {
 protected:
  using Record = typename Context::Record;
  using Error = typename Context::Error;

  // A new row through the layer; returns its key.
  std::int32_t Add(const std::string& code, std::int32_t amount, const std::string& note = "n") {
    Record probe(context.session());
    probe.Open("SELECT * FROM probe");
    probe.AddNew();
    // NULL for the key leaves its choice to the store; without this the cleared field's 0 would be
    // written as the key.
    probe.SetFieldNull("UniqueID");
    probe.Code = code;
    probe.Amount = amount;
    probe.Note = note;
    probe.Update();
    typename Context::Key key(context.session());
    key.Open("select @@identity as ID");
    return key.ID;
  }

  Context context;
};

struct ContextNames {
  template <class Context>
  static std::string GetName(int) {
    return Context::Name();
  }
};

using Contexts = ::testing::Types<OdbcContext<Engine::kSQLite>, OdbcContext<Engine::kMariaDB>,
                                  OdbcContext<Engine::kPostgreSQL>, SqliteContext>;
// Each test body below runs once per type in Contexts, four times in all, and ContextNames puts
// the context's own name in place of the type's index.
TYPED_TEST_SUITE(RecordsetContextTest, Contexts, ContextNames);

TYPED_TEST(RecordsetContextTest, AddNewWritesEveryColumnButTheNullOnesAndAnswersItsKey) {
  this->context.Exec("INSERT INTO probe (UniqueID, Code) VALUES (811, 'old')");
  typename TestFixture::Record probe(this->context.session());
  probe.Open("SELECT * FROM probe");
  probe.Code = "left over";
  probe.AddNew();  // clears every field
  probe.SetFieldNull("[UniqueID]");
  probe.Flag = 2;
  probe.Stamp = DateTime{2024, 2, 29, 23, 59, 58};
  probe.Update();
  typename TypeParam::Key key(this->context.session());
  key.Open("select @@identity as ID");
  EXPECT_EQ(key.ID, 812);
  // Code, Amount and Note were not assigned after AddNew, so they are written as empty text, 0 and
  // empty text, not as NULL. The key alone was marked NULL, and the store made it 812, one above
  // 811.
  EXPECT_EQ(this->context.Query("SELECT UniqueID, Code, Amount, Flag, Stamp, Note FROM probe "
                                "WHERE UniqueID = 812"),
            Rows{"812||0|2|2024-02-29 23:59:58|"});
  probe.Open("SELECT * FROM probe WHERE UniqueID = 812");
  EXPECT_EQ(probe.Stamp, (DateTime{2024, 2, 29, 23, 59, 58}));
}

TYPED_TEST(RecordsetContextTest, UpdateWritesOnlyTheChangedColumnsByTheKeyAtEdit) {
  std::int32_t first = this->Add("A", 1, "mine");
  std::int32_t second = this->Add("B", 1);
  typename TestFixture::Record probe(this->context.session());
  probe.Open("SELECT * FROM probe WHERE UniqueID = " + std::to_string(first));
  probe.Edit();
  probe.Amount = 2;
  probe.Code = "A";  // assigned, but not changed
  // Changed meanwhile; the update must not undo it.
  this->context.Exec("UPDATE probe SET Note = 'theirs', Code = 'their code'");
  // Compared with the values at Edit, Amount went from 1 to 2 and Code is still "A", so Amount
  // alone is written and the other session-side changes stay. The second row keeps its Amount of
  // 1, which shows that the key limits the update.
  probe.Update();
  EXPECT_EQ(this->context.Query("SELECT UniqueID, Code, Amount, Note FROM probe ORDER BY UniqueID"),
            (Rows{std::to_string(first) + "|their code|2|theirs",
                  std::to_string(second) + "|their code|1|theirs"}));

  // A changed key is written, found by its value at Edit.
  probe.Open("SELECT * FROM probe WHERE UniqueID = " + std::to_string(first));
  probe.Edit();
  probe.UniqueID = first + 100;
  // The row has to be looked for under first, not first + 100: a search by the new key would match
  // nothing, and the change would not reach the row.
  probe.Update();
  EXPECT_EQ(this->context.Query("SELECT UniqueID FROM probe ORDER BY UniqueID"),
            (Rows{std::to_string(second), std::to_string(first + 100)}));
}

TYPED_TEST(RecordsetContextTest, UnchangedRowIsNotWritten) {
  this->Add("A", 1);
  typename TestFixture::Record probe(this->context.session());
  probe.Open("SELECT * FROM probe");
  probe.Edit();
  probe.Amount = 1;
  // The record still holds 1, the value it read, so an Update that wrote its fields anyway would
  // put the 1 back over this 9.
  this->context.Exec("UPDATE probe SET Amount = 9");
  EXPECT_NO_THROW(probe.Update());
  EXPECT_EQ(this->context.Query("SELECT Amount FROM probe"), Rows{"9"});
}

TYPED_TEST(RecordsetContextTest, ColumnsSetNullOnAnEditedRowAreWrittenAsNull) {
  this->Add("A", 1, "note");
  typename TestFixture::Record probe(this->context.session());
  probe.Open("SELECT * FROM probe");
  probe.Edit();
  // The mark is needed because the field cannot express NULL: an empty Note is written as empty
  // text.
  probe.SetFieldNull("Note");
  probe.SetFieldNull("[stamp]");  // bare, and letter case ignored
  probe.Update();
  EXPECT_EQ(this->context.Query("SELECT Code, Amount, Stamp, Note FROM probe"),
            Rows{"A|1|NULL|NULL"});
  probe.Open("SELECT * FROM probe");
  EXPECT_EQ(probe.Note, "");
  EXPECT_EQ(probe.Stamp, std::nullopt);
}

TYPED_TEST(RecordsetContextTest, DatesAndTextsRoundTripExactly) {
  const std::vector<std::string> texts = {"O'Brien",       "say \"hi\"",         "trailing  ",
                                          "  leading",     "' OR '1'='1",        "Grüße ¿ 東京",
                                          "semi;colon {}", std::string(255, 'x')};
  typename TestFixture::Record probe(this->context.session());
  probe.Open("SELECT * FROM probe");
  for (std::size_t i = 0; i < texts.size(); ++i) {
    probe.AddNew();
    probe.SetFieldNull("UniqueID");
    probe.Code = texts[i];
    probe.Stamp = DateTime{2024, 1, static_cast<int>(i + 1), 10, 20, 30};
    probe.Update();
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // The text goes in as a parameter, so its quotes are data and not SQL. A blank lost on writing
    // would make this lookup miss the row, and the MoveNext below checks that no second row
    // matches.
    probe.Open("SELECT * FROM probe WHERE Code = ?", {texts[i]});
    ASSERT_FALSE(probe.IsEOF()) << texts[i];
    EXPECT_EQ(probe.Code, texts[i]);
    EXPECT_EQ(probe.Stamp, (DateTime{2024, 1, static_cast<int>(i + 1), 10, 20, 30}));
    probe.MoveNext();
    EXPECT_TRUE(probe.IsEOF());
  }
}

TYPED_TEST(RecordsetContextTest, UpdateWithoutAddNewOrEditIsRefused) {
  this->Add("A", 1);
  typename TestFixture::Record probe(this->context.session());
  probe.Open("SELECT * FROM probe");
  // Open leaves the record with nothing to save: AddNew or Edit has to come before Update, and a
  // finished Update ends that state again.
  EXPECT_THROW(probe.Update(), typename TestFixture::Error);
  probe.Edit();
  probe.Amount = 5;
  probe.Update();
  EXPECT_THROW(probe.Update(), typename TestFixture::Error);  // the edit is over
  EXPECT_EQ(this->context.Query("SELECT Amount FROM probe"), Rows{"5"});
}

}  // namespace
}  // namespace palvo::testing
