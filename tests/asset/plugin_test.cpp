// The built plug-in as the conduit uses it: loaded with dlopen next to the
// receiving plug-in, Fore and Aft found by name, boxes written to the
// report file.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/asset/asset_store.h"
#include "tests/support/settings_file.h"
#include "tests/support/temp_dir.h"

namespace {

using palvo::testing::FileExists;
using palvo::testing::ImportFields;
using palvo::testing::ImportText;
using palvo::testing::ReadFile;
using palvo::testing::WriteFile;
using EntryPoint = std::int16_t (*)();

class Library {
 public:
  explicit Library(const std::string& path) : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (handle_ == nullptr) error_ = dlerror();
  }
  ~Library() {
    if (handle_ != nullptr) dlclose(handle_);
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  bool loaded() const { return handle_ != nullptr; }
  const std::string& error() const { return error_; }
  EntryPoint Find(const char* name) const {
    return reinterpret_cast<EntryPoint>(dlsym(handle_, name));
  }

 private:
  void* handle_;
  std::string error_;
};

// Points PALVO_REPORT at a file for the lifetime of the object.
class ReportFile {
 public:
  explicit ReportFile(std::string path) : path_(std::move(path)) {
    setenv("PALVO_REPORT", path_.c_str(), 1);
  }
  ~ReportFile() { unsetenv("PALVO_REPORT"); }
  // The boxes' texts, notes left out; each line must carry the date, time
  // and module name.
  std::vector<std::string> Boxes() const {
    std::vector<std::string> boxes;
    std::istringstream lines(FileExists(path_) ? ReadFile(path_) : "");
    static const std::regex kLine(
        R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d assetlink\[\d+\] (.*))");
    for (std::string line; std::getline(lines, line);) {
      std::smatch match;
      EXPECT_TRUE(std::regex_match(line, match, kLine)) << line;
      std::string text = match.size() > 1 ? match[1].str() : line;
      if (!text.starts_with("note: ")) boxes.push_back(text);
    }
    return boxes;
  }

 private:
  std::string path_;
};

TEST(AssetPlugin, ForeAndAftThroughDlopenBesideTheReceivingPlugin) {
  const std::string recvlink_path = PALVO_BUILD_DIR "/recvlink.so";
  ASSERT_TRUE(FileExists(recvlink_path)) << recvlink_path << " has not been built";
  Library recvlink(recvlink_path);
  ASSERT_TRUE(recvlink.loaded()) << recvlink.error();
  Library assetlink(PALVO_BUILD_DIR "/assetlink.so");
  ASSERT_TRUE(assetlink.loaded()) << assetlink.error();
  EntryPoint fore = assetlink.Find("Fore");
  EntryPoint aft = assetlink.Find("Aft");
  ASSERT_NE(fore, nullptr);
  ASSERT_NE(aft, nullptr);
  EXPECT_NE(fore, recvlink.Find("Fore"));
  EXPECT_EQ(assetlink.Find("RunAssetImport"), nullptr);

  palvo::testing::TempDir dir;
  palvo::testing::AssetStore store(dir.File("asset.db"));
  const std::string import_path = dir.File("assets.txt");
  const std::string export_path = dir.File("export.txt");
  palvo::testing::SettingsFile settings({{"DBType", "Access"},
                                         {"Path", store.path()},
                                         {"ForeAftDll", "assetlink.so"},
                                         {"ForeAftImportFile", import_path},
                                         {"ForeAftExportFile", export_path}});
  ReportFile report(dir.File("report.log"));

  WriteFile(import_path,
            ImportText({"A1", "7", "Finance", "Laptop", "12", "Office", "LX-14", "SN1"}) + "\r\n" +
                ImportText({"B2", "8", "Sales", "Desk", "12", "Office"}));
  EXPECT_EQ(fore(), 0);
  EXPECT_EQ(store.Rows("select ConfigID, ElementID, ElementText from config order by UniqueID"),
            (std::vector<std::string>{"257|12|Office", "258|7|Finance", "258|8|Sales"}));
  EXPECT_EQ(store.Rows("select ID, Descr from master001 order by UniqueID"),
            (std::vector<std::string>{"A1|Laptop", "B2|Desk"}));

  // A second call in the same load starts afresh and finds nothing to do.
  store.Exec("insert into hhmodconfig (HandHeldID, PCUID) values (1, 1)");
  EXPECT_EQ(fore(), 0);
  EXPECT_EQ(store.Value("select count(*) from hhmodconfig where ModiAttrib = 1"), "0");
  EXPECT_EQ(report.Boxes(), std::vector<std::string>{});

  store.Exec(
      "insert into detail001 (AssetID, DeptID, LocationID, Descr, EntryDateTime) values "
      "('A1', 7, 12, 'Laptop', '2024-06-30 08:00:00')");
  EXPECT_EQ(aft(), 0);
  std::string records = ReadFile(export_path);
  ASSERT_EQ(records.size(), 2u * 247u);
  EXPECT_EQ(records.substr(0, 47), "A1          00007Finance                       ");
  EXPECT_EQ(records.substr(236, 11), "Y20240630\r\n");
  EXPECT_EQ(records.substr(247, 12), "B2          ");
  EXPECT_EQ(records.substr(247 + 236, 11), "N        \r\n");

  std::remove(import_path.c_str());
  EXPECT_EQ(fore(), -12);
  EXPECT_EQ(report.Boxes(),
            std::vector<std::string>{"Caught Error from import->Process(eTabLocation)"});
}

}  // namespace
