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
    EXPECT_EQ(sink.boxes[1], "Source: Err=-1, Descr=" + error.Text());
    EXPECT_NE(error.Text().find("header002"), std::string::npos) << error.Text();
  }
}

TEST(FailureReportFormTest, ReturnCodeIsSignedDecimal) {
  CaptureSink sink;
  ReportDbFailure("update header002 set Status = 1", DbError(-2, "Invalid handle"));
  EXPECT_EQ(sink.boxes, (std::vector<std::string>{"Palvo conduit: update header002 set Status = 1",
                                                  "Source: Err=-2, Descr=Invalid handle"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, FailureReportTest, ::testing::ValuesIn(kAllEngines),
                         EngineParamName);

}  // namespace
}  // namespace palvo::testing
