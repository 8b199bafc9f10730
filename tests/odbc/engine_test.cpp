#include "tests/support/engine.h"

#include <gtest/gtest.h>

namespace palvo::testing {
namespace {

class EngineTest : public ::testing::TestWithParam<Engine> {};

TEST_P(EngineTest, FreshStoreHoldsTheEmptySchema) {
  TestStore store(GetParam());
  EXPECT_EQ(store.QueryValue("SELECT COUNT(*) FROM vendor"), "0");
  store.Exec("INSERT INTO vendor (ID, Descr) VALUES ('V1', NULL)");
  EXPECT_EQ(store.Query("SELECT ID, Descr FROM vendor"),
            (std::vector<std::vector<std::string>>{{"V1", "NULL"}}));
}

TEST_P(EngineTest, StoresAreSeparate) {
  TestStore first(GetParam());
  TestStore second(GetParam());
  first.Exec("INSERT INTO vendor (ID) VALUES ('V1')");
  EXPECT_EQ(second.QueryValue("SELECT COUNT(*) FROM vendor"), "0");
  EXPECT_NE(first.Settings().at("MySQL_DB"), second.Settings().at("MySQL_DB"));
}

TEST_P(EngineTest, WithoutSchemaTheStoreIsEmpty) {
  TestStore store(GetParam(), false);
  EXPECT_THROW(store.Exec("SELECT COUNT(*) FROM vendor"), DbError);
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineTest, ::testing::ValuesIn(kAllEngines), EngineParamName);

}  // namespace
}  // namespace palvo::testing
