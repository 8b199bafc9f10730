// Both plug-ins loaded as DLLs and called as the host calls them, with their
// settings in the registry: the receiving one on SQLite and on MariaDB
// through odbc32, the asset one on its SQLite store.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "core/platform/dynamic_library.h"
#include "core/platform/process.h"
#include "tests/asset/asset_store.h"
#include "tests/export/receipt_rows.h"
#include "tests/support/engine.h"
#include "tests/support/temp_dir.h"
#include "tests/windows/registry_values.h"

namespace palvo::testing {
namespace {

using Strings = std::vector<std::string>;
using EntryPoint = std::int16_t (*)();

// One plug-in DLL from the build folder and its entry points.
class Plugin {
 public:
  explicit Plugin(const std::string& name) {
    std::string error;
    EXPECT_TRUE(library_.Open(std::string(PALVO_BUILD_DIR) + "/" + name, error)) << error;
  }
  std::int16_t Call(const char* entry) {
    auto function = reinterpret_cast<EntryPoint>(library_.Find(entry));
    EXPECT_NE(function, nullptr) << entry;
    return function == nullptr ? 1 : function();
  }

 private:
  DynamicLibrary library_;
};

// Points PALVO_REPORT at a file for the lifetime of the object and hands
// out the boxes written to it.
class ReportFile {
 public:
  explicit ReportFile(std::string path) : path_(std::move(path)) {
    SetEnvironmentValue("PALVO_REPORT", path_);
  }
  ~ReportFile() { UnsetEnvironmentValue("PALVO_REPORT"); }
  Strings Boxes() const {
    Strings boxes;
    std::istringstream lines(FileExists(path_) ? ReadFile(path_) : "");
    for (std::string line; std::getline(lines, line);) {
      if (line.find("] note: ") == std::string::npos) boxes.push_back(line);
    }
    return boxes;
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A business system's file with Windows line ends, a Ctrl-Z byte and UTF-8
// text: a file opened in text mode would stop at the Ctrl-Z and keep the
// carriage returns.
const char kReceivingImport[] =
    "VND|V001|North Supply\r\n"
    "VND|V002|Z\x1A-Trading\r\n"
    "PRD|A100|Widget||EA|1|Widget alt|HW|Handle with care|12.50|1\r\n"
    "CUS|C001|Caf\xC3\xA9 Corner\r\n";

class ReceivingPluginTest : public ::testing::TestWithParam<Engine> {
 protected:
  ReceivingPluginTest() : store_(GetParam()), registry_(Settings()) {}

  std::map<std::string, std::string> Settings() const {
    std::map<std::string, std::string> values = store_.Settings();
    values["ForeAftDll"] = "recvlink.dll";
    values["ForeAftImportFile"] = import_path_;
    values["ForeAftExportFile"] = export_path_;
    return values;
  }

  TestStore store_;
  TempDir dir_;
  std::string import_path_ = dir_.File("import.txt");
  std::string export_path_ = dir_.File("receipts.txt");
  RegistryValues registry_;
  ReportFile report_{dir_.File("report.log")};
  Plugin plugin_{"recvlink.dll"};
};

TEST_P(ReceivingPluginTest, ForeImportsTheWholeFileAndDeletesIt) {
  store_.Exec(
      "INSERT INTO config (ConfigID, ElementID, ElementType, ElementText, DeletedRecord) "
      "VALUES (259, 1, 1, 'HW', 0)");
  WriteFile(import_path_, kReceivingImport);

  EXPECT_EQ(plugin_.Call("Fore"), 0);

  EXPECT_EQ(report_.Boxes(), Strings{});
  EXPECT_EQ(store_.Query("SELECT ID, Descr FROM vendor ORDER BY ID"),
            (std::vector<Strings>{{"V001", "North Supply"}, {"V002", "Z\x1A-Trading"}}));
  EXPECT_EQ(store_.QueryValue("SELECT Descr FROM item WHERE ID = 'A100/EA'"), "Widget");
  EXPECT_EQ(store_.QueryValue("SELECT Descr FROM customer WHERE ID = 'C001'"),
            "Caf\xC3\xA9 Corner");
  // The file's identity held through the passes, so it was removed.
  EXPECT_FALSE(FileExists(import_path_));
}

TEST_P(ReceivingPluginTest, AftAppendsReceiptsWithOneCarriageReturnPerRecord) {
  AddReferenceRows(store_);
  AddHeader(store_, 1);
  AddLine(store_, 1, 1);
  AddDetail(store_, 1, 1, 1);
  AddDetail(store_, 1, 1, 2);
  WriteFile(export_path_, "EARLIER\r\n");

  EXPECT_EQ(plugin_.Call("Aft"), 0);

  EXPECT_EQ(report_.Boxes(), Strings{});
  const std::string text = ReadFile(export_path_);
  ASSERT_TRUE(text.starts_with("EARLIER\r\n")) << text;
  EXPECT_EQ(text.find("\r\r"), std::string::npos);
  Strings keys;
  for (const std::string& record : SplitRecords(text.substr(9))) keys.push_back(RecordKey(record));
  EXPECT_EQ(keys, (Strings{"HDR 1", "LIN 1/1", "DET 1/1/1", "DET 1/1/2"}));
  EXPECT_EQ(HeaderStatus(store_, 1), "1");
}

TEST_P(ReceivingPluginTest, FailedAftLeavesTheFileAsItWasAndTheReceiptsUnmarked) {
  AddReferenceRows(store_);
  AddHeader(store_, 1);
  AddLine(store_, 1, 1);
  store_.Exec("DROP TABLE detail002");
  WriteFile(export_path_, "EARLIER\r\n");

  EXPECT_EQ(plugin_.Call("Aft"), -3);

  const Strings boxes = report_.Boxes();
  ASSERT_FALSE(boxes.empty());
  EXPECT_NE(boxes.front().find(" recvlink[" + std::to_string(ProcessId()) +
                               "] Palvo conduit: SELECT * from detail002"),
            std::string::npos)
      << boxes.front();
  EXPECT_EQ(ReadFile(export_path_), "EARLIER\r\n");
  EXPECT_EQ(HeaderStatus(store_, 1), "0");
}

INSTANTIATE_TEST_SUITE_P(Engines, ReceivingPluginTest, ::testing::ValuesIn(kAllEngines),
                         EngineParamName);

TEST(AssetPluginTest, ForeAndAftOnTheSqliteStore) {
  TempDir dir;
  AssetStore store(dir.File("asset.db"));
  const std::string import_path = dir.File("assets.txt");
  const std::string export_path = dir.File("export.txt");
  RegistryValues registry({{"DBType", "Access"},
                           {"Path", store.path()},
                           {"ForeAftDll", "assetlink.dll"},
                           {"ForeAftImportFile", import_path},
                           {"ForeAftExportFile", export_path}});
  ReportFile report(dir.File("report.log"));
  Plugin plugin("assetlink.dll");

  WriteFile(import_path,
            ImportText({"A1", "7", "Finance", "Laptop", "12", "Office", "LX-14", "SN1"}) + "\r\n" +
                ImportText({"B2", "8", "Sales", "Desk", "12", "Office"}) + "\r\n");
  EXPECT_EQ(plugin.Call("Fore"), 0);
  EXPECT_EQ(store.Rows("select ConfigID, ElementID, ElementText from config order by UniqueID"),
            (Strings{"257|12|Office", "258|7|Finance", "258|8|Sales"}));
  EXPECT_EQ(store.Rows("select ID, Descr from master001 order by UniqueID"),
            (Strings{"A1|Laptop", "B2|Desk"}));

  store.Exec(
      "insert into detail001 (AssetID, DeptID, LocationID, Descr, EntryDateTime) values "
      "('A1', 7, 12, 'Laptop', '2024-06-30 08:00:00')");
  EXPECT_EQ(plugin.Call("Aft"), 0);
  const std::string records = ReadFile(export_path);
  ASSERT_EQ(records.size(), 2u * 247u);
  EXPECT_EQ(records.substr(0, 47), "A1          00007Finance                       ");
  EXPECT_EQ(records.substr(236, 11), "Y20240630\r\n");
  EXPECT_EQ(records.substr(247 + 236, 11), "N        \r\n");
  EXPECT_EQ(report.Boxes(), Strings{});

  std::remove(import_path.c_str());
  EXPECT_EQ(plugin.Call("Fore"), -12);
  ASSERT_EQ(report.Boxes().size(), 1u);
  EXPECT_TRUE(report.Boxes()[0].ends_with(" Caught Error from import->Process(eTabLocation)"))
      << report.Boxes()[0];
}

}  // namespace
}  // namespace palvo::testing
