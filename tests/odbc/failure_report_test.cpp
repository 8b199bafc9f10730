#include "receiving/store/failure_report.h"

#include <gtest/gtest.h>

#include "core/odbc/odbc_recordset.h"
#include "tests/support/capture_sink.h"
#include "tests/support/engine.h"

// The two boxes of a failed database step, on each engine's own error.
namespace palvo::testing {
namespace {

class HeaderRecord : public OdbcRecordset {
 public:
  using OdbcRecordset::OdbcRecordset;
  void DoFieldExchange(FieldExchange& fx) override { fx.Int("ModuleCode", ModuleCode); }
  std::int32_t ModuleCode = 0;

 protected:
  const char* TableName() const override { return "header002"; }
};

class FailureReportTest : public ::testing::TestWithParam<Engine> {};

TEST_P(FailureReportTest, MissingTableShowsTheStatementThenCodeAndDriverText) {
  TestStore store(GetParam(), false);
  const std::string sql = "SELECT * from header002 where Status = 0";
  HeaderRecord header(store.Db());
  CaptureSink sink;
  try {
    header.Open(sql);
    FAIL() << "no DbError";
  } catch (const DbError& error) {
    ReportDbFailure(sql, error);
    ASSERT_EQ(sink.boxes.size(), 2u);
    EXPECT_EQ(sink.boxes[0], "Palvo conduit: SELECT * from header002 where Status = 0");
    EXPECT_TRUE(sink.boxes[1].starts_with("Source: Err=-1, Descr=")) << sink.boxes[1];
    EXPECT_EQ(sink.boxes[1].find_first_of("\r\n"), std::string::npos) << sink.boxes[1];
    EXPECT_NE(sink.boxes[1].find("header002"), std::string::npos) << sink.boxes[1];
  }
}

// A store's own text that holds a line break (a trigger's) is one box on
// every engine, its line breaks blanks.
TEST_P(FailureReportTest, DriverTextWithLineBreaksIsOneBox) {
  TestStore store(GetParam());
  store.AddRefusingTrigger("refuse_vendor", "INSERT", "vendor", "NEW.ID = 'V1'",
                           "vendor refused\nby the store");
  const std::string sql = "insert into vendor (ID) values ('V1')";
  CaptureSink sink;
  try {
    store.Exec(sql);
    FAIL() << "no DbError";
  } catch (const DbError& error) {
    EXPECT_NE(error.Text().find('\n'), std::string::npos) << error.Text();
    ReportDbFailure(sql, error);
    ASSERT_EQ(sink.boxes.size(), 2u);
    EXPECT_EQ(sink.boxes[1].find_first_of("\r\n"), std::string::npos) << sink.boxes[1];
    EXPECT_NE(sink.boxes[1].find("vendor refused by the store"), std::string::npos)
        << sink.boxes[1];
  }
}

TEST(FailureReportFormTest, ReturnCodeIsSignedDecimal) {
  CaptureSink sink;
  ReportDbFailure("update header002 set Status = 1", DbError(-2, "Invalid handle"));
  EXPECT_EQ(sink.boxes, (std::vector<std::string>{"Palvo conduit: update header002 set Status = 1",
                                                  "Source: Err=-2, Descr=Invalid handle"}));
}

struct LineBreakCase {
  const char* name;
  const char* text;
  const char* box;
};

TEST(FailureReportFormTest, EachLineBreakOfTheTextIsOneBlank) {
  const LineBreakCase cases[] = {
      {"line feed", "relation does not exist;\nError while executing the query",
       "relation does not exist; Error while executing the query"},
      {"carriage return and line feed", "first\r\nsecond", "first second"},
      {"carriage return alone", "first\rsecond", "first second"},
      {"two line feeds", "first\n\nsecond\n", "first  second "},
      {"none", "plain text", "plain text"},
  };
  for (const LineBreakCase& c : cases) {
    SCOPED_TRACE(c.name);
    CaptureSink sink;
    ReportDbFailure("select 1", DbError(-1, c.text));
    ASSERT_EQ(sink.boxes.size(), 2u);
    EXPECT_EQ(sink.boxes[1], std::string("Source: Err=-1, Descr=") + c.box);
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, FailureReportTest, ::testing::ValuesIn(kAllEngines),
                         EngineParamName);

}  // namespace
}  // namespace palvo::testing
