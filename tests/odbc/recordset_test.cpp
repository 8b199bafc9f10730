/*
 * Checks how OdbcRecordset reads, adds and changes rows, on each engine in kAllEngines, with one
 * test of date texts for SQLite alone. A record is opened on a query, or put straight into AddNew;
 * fields are then assigned and Update sends what differs from the values held at Edit. Results are
 * mostly read back through store_, so they do not rest on the record under test. Where a row must
 * change between Edit and Update, a second OdbcDatabase often plays the other user. UpdateRows
 * works without an open record, from values captured before and after each change.
 */
#include <gtest/gtest.h>

#include "core/date_time.h"
#include "core/odbc/odbc_recordset.h"
#include "tests/odbc/probe_store.h"

// Reading and writing rows through OdbcRecordset, on each engine.
namespace palvo::testing {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// One-column record over the new-key query.
class IdentityRecord : public OdbcRecordset {
 public:
  using OdbcRecordset::OdbcRecordset;
  void DoFieldExchange(FieldExchange& fx) override { fx.Long("ID", ID); }
  std::int32_t ID = 0;

 protected:
  const char* TableName() const override { return "ID"; }
  // With no key column, a row of this record can be read but an edit of it could not be saved, as
  // Update finds the edited row by its key.
  const char* KeyColumn() const override { return nullptr; }
};

using RecordsetTest = ProbeStoreTest;

TEST_P(RecordsetTest, ColumnsBindByPositionNotByName) {
  store_.Exec("INSERT INTO probe (UniqueID, Code, Amount, Flag, Note) VALUES (5, 'A', 70, 3, 'n')");
  ProbeRecord probe(db());
  probe.Open("SELECT * FROM probe");
  ASSERT_FALSE(probe.IsEOF());
  EXPECT_EQ(probe.UniqueID, 5);
  EXPECT_EQ(probe.Code, "A");
  EXPECT_EQ(probe.Amount, 70);
  EXPECT_EQ(probe.Flag, 3);
  probe.Close();

  // Columns in another order land in the wrong fields, whatever their names.
  probe.Open("SELECT UniqueID, Code, Flag AS Amount, Amount AS Flag, Stamp, Note FROM probe");
  // The third column carries Flag's 3 under the alias Amount and the fourth carries 70 under the
  // alias Flag. The fields are filled third to Amount and fourth to Flag, so the aliases have no
  // effect.
  EXPECT_EQ(probe.Amount, 3);
  EXPECT_EQ(probe.Flag, 70);
}

TEST_P(RecordsetTest, NullReadsAsZeroEmptyTextAndNoDate) {
  store_.Exec("INSERT INTO probe (UniqueID) VALUES (1)");
  ProbeRecord probe(db());
  // The fields start with other values so that the test can tell a NULL that resets its field from
  // a NULL that is skipped and leaves the old value there.
  probe.Code = "stale";
  probe.Amount = 9;
  probe.Flag = 9;
  probe.Stamp = DateTime{2020, 1, 1, 0, 0, 0};
  probe.Note = "stale";
  probe.Open("SELECT * FROM probe");
  ASSERT_FALSE(probe.IsEOF());
  EXPECT_EQ(probe.Code, "");
  EXPECT_EQ(probe.Amount, 0);
  EXPECT_EQ(probe.Flag, 0);
  EXPECT_EQ(probe.Stamp, std::nullopt);
  EXPECT_EQ(probe.Note, "");
}

TEST_P(RecordsetTest, RowsAreWalkedToTheEnd) {
  store_.Exec("INSERT INTO probe (Code) VALUES ('A')");
  store_.Exec("INSERT INTO probe (Code) VALUES ('B')");
  ProbeRecord probe(db());
  std::vector<std::string> codes;
  // IsEOF has to be asked before each row is used, as an empty result is at its end right after
  // Open. Moving on from the end is an error, not a step without effect.
  for (probe.Open("SELECT * FROM probe ORDER BY Code"); !probe.IsEOF(); probe.MoveNext()) {
    codes.push_back(probe.Code);
  }
  EXPECT_EQ(codes, (std::vector<std::string>{"A", "B"}));
  EXPECT_THROW(probe.MoveNext(), DbError);
  probe.Close();
  EXPECT_TRUE(probe.IsEOF());

  probe.Open("SELECT * FROM probe WHERE Code = 'none'");
  EXPECT_TRUE(probe.IsEOF());
  EXPECT_THROW(probe.Edit(), DbError);
}

TEST_P(RecordsetTest, AddNewWritesEveryColumnButTheNullOnes) {
  ProbeRecord probe(db());
  probe.Code = "left over";
  probe.AddNew();  // clears every field
  probe.SetFieldNull("UniqueID");
  probe.Flag = 2;
  probe.Stamp = DateTime{2024, 2, 29, 23, 59, 58};
  probe.Update();
  EXPECT_EQ(store_.Query("SELECT Code, Amount, Flag, Stamp, Note FROM probe"),
            (Rows{{"", "0", "2", "2024-02-29 23:59:58", ""}}));

  probe.Open("SELECT * FROM probe");
  EXPECT_EQ(probe.Stamp, (DateTime{2024, 2, 29, 23, 59, 58}));
  // The record was given no key, so the test can merely ask that the store chose a positive one
  // and that reading the row again brings it in.
  EXPECT_GT(probe.UniqueID, 0);
}

TEST_P(RecordsetTest, IdentityQueryAnswersTheNewKey) {
  store_.Exec("INSERT INTO probe (UniqueID, Code) VALUES (811, 'old')");
  ProbeRecord probe(db());
  // AddNew needs no Open before it: this record has not run a query yet.
  probe.AddNew();
  probe.SetFieldNull("UniqueID");
  probe.Code = "new";
  probe.Update();

  IdentityRecord identity(db());
  identity.Open("select @@identity as ID");
  ASSERT_FALSE(identity.IsEOF());
  EXPECT_EQ(identity.ID, 812);
  identity.Close();
  EXPECT_EQ(store_.QueryValue("SELECT Code FROM probe WHERE UniqueID = 812"), "new");
}

TEST_P(RecordsetTest, UpdateWritesOnlyTheChangedColumns) {
  std::int32_t key = AddProbe("A", 1, "mine");
  ProbeRecord probe(db());
  probe.Open("SELECT * FROM probe WHERE UniqueID = " + std::to_string(key));
  probe.Edit();
  probe.Amount = 2;

  // Another session changes Note meanwhile; the update must not undo it.
  OdbcDatabase other;
  ASSERT_TRUE(other.Open(store_.ConnectString()));
  other.ExecuteSql("UPDATE probe SET Note = 'theirs'");
  other.Close();

  probe.Update();
  // An Update that wrote all fields would put back "mine", which the record still holds from Open.
  EXPECT_EQ(store_.Query("SELECT Code, Amount, Note FROM probe"), (Rows{{"A", "2", "theirs"}}));
}

TEST_P(RecordsetTest, UpdateUsesTheKeyCapturedAtEdit) {
  std::int32_t first = AddProbe("A", 1);
  AddProbe("B", 1);
  ProbeRecord probe(db());
  probe.Open("SELECT * FROM probe WHERE UniqueID = " + std::to_string(first));
  probe.Edit();
  probe.UniqueID = first + 100;
  probe.Amount = 5;
  probe.Update();
  // Sorting by Code keeps the changed row first although its key is now the larger one. The other
  // row has key first + 1 because the two were added one after the other, and its Amount of 1
  // shows it was not touched.
  EXPECT_EQ(store_.Query("SELECT UniqueID, Amount FROM probe ORDER BY Code"),
            (Rows{{std::to_string(first + 100), "5"}, {std::to_string(first + 1), "1"}}));
}

TEST_P(RecordsetTest, UnchangedRowIsNotWritten) {
  AddProbe("A", 1);
  ProbeRecord probe(db());
  probe.Open("SELECT * FROM probe");
  probe.Edit();
  probe.Amount = 1;  // assigned, but not changed
  OdbcDatabase other;
  ASSERT_TRUE(other.Open(store_.ConnectString()));
  other.ExecuteSql("UPDATE probe SET Amount = 9, Note = 'theirs'");
  other.Close();
  EXPECT_NO_THROW(probe.Update());
  EXPECT_EQ(store_.Query("SELECT Amount, Note FROM probe"), (Rows{{"9", "theirs"}}));
}

TEST_P(RecordsetTest, ColumnSetNullOnAnEditedRowIsWrittenAsNull) {
  AddProbe("A", 1, "note");
  ProbeRecord probe(db());
  probe.Open("SELECT * FROM probe");
  probe.Edit();
  probe.SetFieldNull("Note");
  probe.Update();
  EXPECT_EQ(store_.Query("SELECT Code, Amount, Note FROM probe"), (Rows{{"A", "1", "NULL"}}));
}

TEST_P(RecordsetTest, CancelUpdateWritesNothing) {
  AddProbe("A", 1);
  ProbeRecord probe(db());
  probe.Open("SELECT * FROM probe");
  probe.Edit();
  probe.Amount = 7;
  // Cancelling ends the edit but raises no error itself; the Update that follows is refused just
  // as if Edit had not been called.
  probe.CancelUpdate();
  EXPECT_THROW(probe.Update(), DbError);  // nothing is being edited any more
  EXPECT_EQ(store_.QueryValue("SELECT Amount FROM probe"), "1");
}

TEST_P(RecordsetTest, EditOfARecordWithoutKeyCannotBeSaved) {
  store_.Exec("INSERT INTO probe_line (HeaderID, Line, Code) VALUES (1, 1, 'L')");
  ProbeLineRecord line(db());
  line.Open("SELECT * FROM probe_line");
  line.Edit();
  line.Code = "M";
  // Edit and the assignment are accepted on a record without key; the refusal comes at Update, and
  // the row keeps its "L".
  EXPECT_THROW(line.Update(), DbError);
  EXPECT_EQ(store_.QueryValue("SELECT Code FROM probe_line"), "L");
}

TEST_P(RecordsetTest, UpdateTouchingNoRowSucceeds) {
  std::int32_t key = AddProbe("A", 1);
  ProbeRecord probe(db());
  probe.Open("SELECT * FROM probe");
  probe.Edit();
  probe.Amount = 3;
  store_.Exec("DELETE FROM probe WHERE UniqueID = " + std::to_string(key));
  // The row is gone by now, so the statement matches nothing. An ODBC 3 driver may answer such an
  // update with SQL_NO_DATA, which is not SQL_SUCCESS; the layer must not turn it into a DbError,
  // here or in ExecuteSql.
  EXPECT_NO_THROW(probe.Update());
  EXPECT_NO_THROW(db().ExecuteSql("UPDATE probe SET Amount = 1 WHERE UniqueID = 12345"));
}

TEST_P(RecordsetTest, TextsRoundTripExactly) {
  const std::vector<std::string> texts = {
      "O'Brien",       "say \"hi\"",   "trailing  ",         "  leading",
      "semi;colon {}", "back\\slash",  "' OR '1'='1",        " ",
      "%_*?",          "Grüße ¿ 東京", std::string(255, 'x')};
  ProbeRecord probe(db());
  for (const std::string& text : texts) {
    probe.AddNew();
    probe.SetFieldNull("UniqueID");
    probe.Code = text;
    probe.Update();
  }
  for (const std::string& text : texts) {
    // Looking the row up by the same text checks the stored value and the bound parameter
    // together. A comparison that ignored blanks or letter case could match more than one row,
    // which the MoveNext below would show.
    probe.Open("SELECT * FROM probe WHERE Code = ?", {text});
    ASSERT_FALSE(probe.IsEOF()) << text;
    EXPECT_EQ(probe.Code, text);
    probe.MoveNext();
    EXPECT_TRUE(probe.IsEOF()) << "more than one row for [" << text << "]";
  }
  // Edited texts keep their blanks too.
  probe.Open("SELECT * FROM probe WHERE Code = ?", {"trailing  "});
  probe.Edit();
  probe.Note = " x ";
  probe.Update();
  EXPECT_EQ(store_.QueryValue("SELECT Note FROM probe WHERE Code = 'trailing  '"), " x ");
}

TEST_P(RecordsetTest, LongTextReadsAsItsFirst255Characters) {
  const std::string ascii(300, 'a');
  std::string accented;
  for (int i = 0; i < 300; ++i) accented += "é";
  db().ExecuteSql("INSERT INTO probe (UniqueID, Note) VALUES (1, ?)", {ascii});
  db().ExecuteSql("INSERT INTO probe (UniqueID, Note) VALUES (2, ?)", {accented});
  ProbeRecord probe(db());
  probe.Open("SELECT * FROM probe ORDER BY UniqueID");
  EXPECT_EQ(probe.Note, std::string(255, 'a'));
  probe.MoveNext();
  // The limit counts characters, not bytes. Each "é" takes two bytes in UTF-8, so the 300 stored
  // take 600 bytes and the first 255 take 510; a cut at 255 bytes would split a character.
  EXPECT_EQ(probe.Note, accented.substr(0, 255 * 2));
}

TEST_P(RecordsetTest, PreparedStatementIsReusedWithOtherParameters) {
  AddProbe("A", 1);
  AddProbe("B", 2);
  const std::string sql = "SELECT * FROM probe WHERE Code = ?";
  const std::string count_query = store_.context().PreparedCountQuery();
  // An empty query means the engine offers no such count. The result is then 0 and the check at
  // the end is skipped, leaving the values read as the test.
  auto prepares = [&] {
    return count_query.empty() ? 0 : std::stoi(store_.QueryValue(count_query));
  };
  // The status query may count itself: measure its own share first.
  const int baseline = prepares();
  // Two readings in a row show what one status query adds. If they give 10 and 11, its share is 1;
  // a last reading of 13 then leaves 13 - 11 - 1 = 1, the single prepare allowed for four calls of
  // Open.
  const int prepared_before = prepares();
  const int own_share = prepared_before - baseline;
  ProbeRecord probe(db());
  probe.Open(sql, {"A"});
  EXPECT_EQ(probe.Amount, 1);
  probe.Close();
  probe.Open(sql, {"B"});
  EXPECT_EQ(probe.Amount, 2);
  probe.Open(sql, {"C"});  // opened again without closing
  EXPECT_TRUE(probe.IsEOF());
  probe.Open(sql, {"A"});
  EXPECT_EQ(probe.Amount, 1);
  if (!count_query.empty()) {
    EXPECT_EQ(prepares() - prepared_before - own_share, 1)
        << "the server prepared the statement again";
  }
}

TEST_P(RecordsetTest, PreparedStatementsSurviveAReopenedSession) {
  AddProbe("A", 1);
  ProbeRecord probe(db());
  probe.Open("SELECT * FROM probe");
  db().Close();
  // Closing the session closes the records on it too. A statement prepared on the old connection
  // is no use on the new one, so the next Open has to prepare again while the record object stays
  // the same.
  EXPECT_FALSE(probe.IsOpen());
  ASSERT_TRUE(db().Open(store_.ConnectString()));
  probe.Open("SELECT * FROM probe");
  EXPECT_EQ(probe.Code, "A");
}

TEST_P(RecordsetTest, RecordsetMayOutliveItsSession) {
  AddProbe("A", 1);
  auto session = std::make_unique<OdbcDatabase>();
  ASSERT_TRUE(session->Open(store_.ConnectString()));
  ProbeRecord probe(*session);
  probe.Open("SELECT * FROM probe");
  // The session is destroyed while a record is still open on it, the reverse of the usual order.
  // From here on Close, and the record's destructor at the end of the test, must not reach into
  // the destroyed session.
  session.reset();
  EXPECT_FALSE(probe.IsOpen());
  EXPECT_NO_THROW(probe.Close());
}

// On the SQLite engine every text form of its own date and time functions
// reads as the asset store layer reads it (the driver alone gets the seconds
// of "HH:MM" wrong), and text that is no date reads as no date.
TEST(SqliteDriverDates, ReadEveryFormTheEngineWrites) {
  TestStore store(Engine::kSQLite, false);
  store.Exec(
      "CREATE TABLE probe (UniqueID INTEGER PRIMARY KEY, Code VARCHAR(255) NULL, "
      "Amount INTEGER NULL, Flag SMALLINT NULL, Stamp TIMESTAMP NULL, Note VARCHAR(1000) NULL)");
  // Fractions of a second are dropped, missing seconds read as 0 and a missing time as midnight.
  // An offset is not applied: "00:30:00+02:00" stays 00:30 on the same day and does not become
  // 22:30 of the day before.
  const std::pair<const char*, OptionalDateTime> cases[] = {
      {"2024-03-01 10:00:00.500", DateTime{2024, 3, 1, 10, 0, 0}},
      {"2024-03-01T10:20:30", DateTime{2024, 3, 1, 10, 20, 30}},
      {"2024-03-01T10:20:30.125Z", DateTime{2024, 3, 1, 10, 20, 30}},
      {"2024-03-01 00:30:00+02:00", DateTime{2024, 3, 1, 0, 30, 0}},
      {"2024-03-01 10:20", DateTime{2024, 3, 1, 10, 20, 0}},
      {"2024-03-01", DateTime{2024, 3, 1, 0, 0, 0}},
      {"next Tuesday", std::nullopt},
  };
  ProbeRecord probe(store.Db());
  for (const auto& [text, value] : cases) {
    SCOPED_TRACE(text);
    // Each case inserts key 1 again, so the row of the case before has to go first.
    store.Exec("DELETE FROM probe");
    store.Db().ExecuteSql("INSERT INTO probe (UniqueID, Stamp) VALUES (1, ?)", {text});
    probe.Open("SELECT * FROM probe");
    ASSERT_FALSE(probe.IsEOF());
    EXPECT_EQ(probe.Stamp, value);
    EXPECT_EQ(probe.Stamp, ParseDateTime(text));
    probe.Close();
  }
}

// The changes of several rows read earlier, as the set-wise import gives
// them: rows that change the same columns (sent as one array where the
// engine takes arrays), a row of other columns, a date set and one cleared,
// and a row that changes nothing.
TEST_P(RecordsetTest, UpdateRowsWritesEachRowsChangedColumnsByItsKey) {
  for (const char* code : {"A", "B", "C", "D"}) AddProbe(code, 1);
  store_.Exec("UPDATE probe SET Stamp = '2024-01-02 03:04:05' WHERE Code = 'D'");
  ProbeRecord probe(db());
  std::vector<OdbcRecordset::RowChange> changes;
  for (probe.Open("SELECT * FROM probe ORDER BY Code"); !probe.IsEOF(); probe.MoveNext()) {
    OdbcRecordset::RowChange& change = changes.emplace_back();
    // The values must be captured before the fields are assigned, or before and after would be
    // equal and the row would count as unchanged. The reference change is good for this pass
    // alone, as the next emplace_back may move the vector's elements.
    change.before = CaptureValues(probe);
    if (probe.Code == "A" || probe.Code == "C") probe.Amount = probe.Code == "A" ? 7 : 8;
    if (probe.Code == "B") probe.Stamp = DateTime{2025, 6, 30, 12, 0, 1};
    if (probe.Code == "D") probe.Stamp.reset();
    change.after = CaptureValues(probe);
  }
  // Index 1 is B because the rows were read in order of Code. With before set equal to after, this
  // entry has no column to write, so B keeps the date its first entry gave it.
  changes.push_back(changes[1]);  // B again, changing nothing
  changes.back().before = changes.back().after;
  probe.Close();

  probe.UpdateRows(changes);
  EXPECT_EQ(store_.Query("SELECT Code, Amount, Stamp, Note FROM probe ORDER BY Code"),
            (Rows{{"A", "7", "NULL", "n"},
                  {"B", "1", "2025-06-30 12:00:01", "n"},
                  {"C", "8", "NULL", "n"},
                  {"D", "1", "NULL", "n"}}));
}

// One row the store refuses fails the whole call, as one statement would.
TEST_P(RecordsetTest, UpdateRowsFailsWhenTheStoreRefusesOneRow) {
  for (const char* code : {"A", "B", "C"}) AddProbe(code, 1);
  // All three rows change the same column, so they may travel as one array. The refused row lies
  // in the middle, so its error must not be hidden by the rows around it that are accepted.
  store_.AddRefusingTrigger("refuse_b", "UPDATE", "probe", "OLD.Code = 'B'", "B refused");
  ProbeRecord probe(db());
  std::vector<OdbcRecordset::RowChange> changes;
  for (probe.Open("SELECT * FROM probe ORDER BY Code"); !probe.IsEOF(); probe.MoveNext()) {
    OdbcRecordset::RowChange& change = changes.emplace_back();
    change.before = CaptureValues(probe);
    probe.Amount = 2;
    change.after = CaptureValues(probe);
  }
  probe.Close();
  try {
    probe.UpdateRows(changes);
    ADD_FAILURE() << "no failure";
  } catch (const DbError& error) {
    // The trigger's own message has to reach the caller within the error text; a general failure
    // message would not be enough.
    EXPECT_NE(error.Text().find("B refused"), std::string::npos) << error.Text();
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, RecordsetTest, ::testing::ValuesIn(kAllEngines), EngineParamName);

}  // namespace
}  // namespace palvo::testing
