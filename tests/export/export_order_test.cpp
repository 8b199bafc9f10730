#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/format.h"
#include "receiving/export/export_processor.h"
#include "tests/export/receipt_rows.h"
#include "tests/support/capture_sink.h"
#include "tests/support/engine.h"
#include "tests/support/settings_file.h"
#include "tests/support/temp_dir.h"

// The records of receipts whose rows are stored in an order of their own:
// lines come by line number, details in the order stored within their line,
// whatever block of headers they are read with.
namespace palvo::testing {
namespace {

struct OrderCase {
  const char* name;
  std::function<void(TestStore&)> rows;
  std::vector<std::string> keys;
};

// Headers 1 to `count`, each with line 1; the last also with a detail.
void ManyHeaders(TestStore& store, int count) {
  for (int id = 1; id <= count; ++id) {
    AddHeader(store, id);
    AddLine(store, id, 1);
  }
  AddDetail(store, count, 1, 1);
}

std::vector<std::string> ManyHeaderKeys(int count) {
  std::vector<std::string> keys;
  for (int id = 1; id <= count; ++id) {
    keys.push_back(Format("HDR %d", id));
    keys.push_back(Format("LIN %d/1", id));
  }
  keys.push_back(Format("DET %d/1/1", count));
  return keys;
}

const OrderCase kOrderCases[] = {
    {"LinesStoredOutOfOrderComeByNumberDetailsAsStored",
     [](TestStore& store) {
       AddHeader(store, 1);
       AddLine(store, 1, 3);
       AddLine(store, 1, 1);
       AddDetail(store, 1, 1, 2);
       AddDetail(store, 1, 3, 1);
       AddDetail(store, 1, 1, 1);
       AddDetail(store, 1, 1, 3);
     },
     {"HDR 1", "LIN 1/1", "DET 1/1/2", "DET 1/1/1", "DET 1/1/3", "LIN 1/3", "DET 1/3/1"}},
    {"TwoLinesOfOneNumberEachCarryItsDetails",
     [](TestStore& store) {
       AddHeader(store, 1);
       AddLine(store, 1, 1);
       AddLine(store, 1, 1);
       AddDetail(store, 1, 1, 1);
     },
     {"HDR 1", "LIN 1/1", "DET 1/1/1", "LIN 1/1", "DET 1/1/1"}},
    {"DetailWithoutLineNumberBelongsToNoLine",
     [](TestStore& store) {
       AddHeader(store, 1);
       AddLine(store, 1, 0);
       AddDetail(store, 1, 0, 1);
       AddDetail(store, 1, 0, 2);
       store.Exec("UPDATE detail002 SET Line = NULL WHERE Detail = 2");
     },
     {"HDR 1", "LIN 1/0", "DET 1/0/1"}},
    {"RowsOfOtherHeadersAreLeftOut",
     [](TestStore& store) {
       AddHeader(store, 1);
       AddHeader(store, 2, 1);
       AddHeader(store, 3);
       AddLine(store, 2, 1);
       AddDetail(store, 2, 1, 1);
       AddLine(store, 3, 1);
       AddDetail(store, 3, 1, 1);
       AddDetail(store, 9, 1, 1);
     },
     {"HDR 1", "HDR 3", "LIN 3/1", "DET 3/1/1"}},
    {"HeadersOfMoreThanOneBlock", [](TestStore& store) { ManyHeaders(store, 101); },
     ManyHeaderKeys(101)},
};

class ExportOrderTest : public ::testing::TestWithParam<std::tuple<Engine, OrderCase>> {
 public:
  ExportOrderTest() : store_(std::get<0>(GetParam())), settings_(Settings()) {}

  std::map<std::string, std::string> Settings() {
    std::map<std::string, std::string> values = store_.Settings();
    values["ForeAftDll"] = "recvlink.so";
    values["ForeAftImportFile"] = dir_.File("import.txt");
    values["ForeAftExportFile"] = export_path_;
    return values;
  }

  TestStore store_;
  TempDir dir_;
  std::string export_path_ = dir_.File("receipts.txt");
  SettingsFile settings_;
  CaptureSink capture_;
};

TEST_P(ExportOrderTest, RecordsComeInTheOrderOfTheirReceipts) {
  const OrderCase& c = std::get<1>(GetParam());
  AddReferenceRows(store_);
  c.rows(store_);

  ASSERT_EQ(ExportProcessor().Export(), 0);

  std::vector<std::string> keys;
  for (const std::string& record : SplitRecords(ReadFile(export_path_))) {
    keys.push_back(RecordKey(record));
  }
  EXPECT_EQ(keys, c.keys);
  ASSERT_EQ(capture_.lines.size(), 1u);  // the summary note alone
  EXPECT_EQ(capture_.lines[0].rfind("note: export to ", 0), 0u) << capture_.lines[0];
}

INSTANTIATE_TEST_SUITE_P(Cases, ExportOrderTest,
                         ::testing::Combine(::testing::ValuesIn(kAllEngines),
                                            ::testing::ValuesIn(kOrderCases)),
                         [](const ::testing::TestParamInfo<ExportOrderTest::ParamType>& param) {
                           return std::string(EngineName(std::get<0>(param.param))) + "_" +
                                  std::get<1>(param.param).name;
                         });

}  // namespace
}  // namespace palvo::testing
