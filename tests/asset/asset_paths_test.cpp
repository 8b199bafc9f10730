// The asset import and export files where they are opened: a path that is
// not absolute is refused as the receiving plug-in refuses it, and a file
// that cannot be opened is named with the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "asset/export/asset_export.h"
#include "asset/import/asset_import.h"
#include "tests/asset/asset_fixture.h"

namespace palvo::asset {
namespace {

using Rows = std::vector<std::string>;

// The fixture's folder is the working folder, so a relative name would find
// (or make) a file there.
class AssetPathsTest : public palvo::testing::AssetFixture {
 public:
  AssetPathsTest() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir.path());
    palvo::testing::WriteFile(
        import_path,
        palvo::testing::ImportText({"A1", "7", "Finance", "Laptop", "12", "Office"}) + "\r\n");
  }
  ~AssetPathsTest() override { std::filesystem::current_path(previous_); }

  // The settings with one value changed.
  void Set(const std::string& name, const std::string& value) {
    std::map<std::string, std::string> values = {{"DBType", "Access"},
                                                 {"Path", store.path()},
                                                 {"ForeAftDll", "assetlink.so"},
                                                 {"ForeAftImportFile", import_path},
                                                 {"ForeAftExportFile", export_path}};
    values[name] = value;
    settings.Write(values);
  }

 private:
  std::filesystem::path previous_;
};

struct PathCase {
  const char* name;
  bool fore;  // Fore, else Aft
  std::function<void(AssetPathsTest&)> setup;
  Status status;
  std::function<Rows(const AssetPathsTest&)> notes;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class AssetPaths : public AssetPathsTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(AssetPaths, AreRefusedOrNamedWhereTheFileIsOpened) {
  const PathCase& c = GetParam();
  c.setup(*this);
  Status status;
  if (c.fore) {
    AssetImportProcessor processor;
    status = RunAssetImport(processor);
  } else {
    status = AssetExportProcessor().Export();
  }
  EXPECT_EQ(status, c.status);
  EXPECT_EQ(sink.notes, c.notes(*this));
  EXPECT_EQ(sink.boxes, c.fore ? Rows{"Caught Error from import->Process(eTabLocation)"} : Rows{});
  // Nothing was read into the store, nothing written into the working folder.
  if (palvo::testing::FileExists(store.path())) {
    EXPECT_EQ(store.Count("master001"), 0);
    EXPECT_EQ(store.Count("config"), 0);
  }
  EXPECT_FALSE(palvo::testing::FileExists(dir.File("out.txt")));
  EXPECT_FALSE(palvo::testing::FileExists(export_path));
}

Rows StoreNotOpened(const AssetPathsTest& fixture) {
  return {"the asset store " + fixture.store.path() +
          " cannot be opened: unable to open database file"};
}

INSTANTIATE_TEST_SUITE_P(
    Files, AssetPaths,
    ::testing::Values(
        PathCase{"RelativeImportFile", true,
                 [](AssetPathsTest& f) { f.Set("ForeAftImportFile", "assets.txt"); }, -12,
                 [](const AssetPathsTest&) {
                   return Rows{
                       "ForeAftImportFile must be an absolute path, not \"assets.txt\": nothing "
                       "was done"};
                 }},
        PathCase{"WindowsImportFile", true,
                 [](AssetPathsTest& f) { f.Set("ForeAftImportFile", "C:\\Palvo\\assets.txt"); },
                 -12,
                 [](const AssetPathsTest&) {
                   return Rows{
                       "ForeAftImportFile must be an absolute path, not \"C:\\Palvo\\assets.txt\": "
                       "nothing was done"};
                 }},
        PathCase{"MissingImportFile", true,
                 [](AssetPathsTest& f) { std::filesystem::remove(f.import_path); }, -12,
                 [](const AssetPathsTest& f) {
                   return Rows{"the asset import file " + f.import_path +
                               " cannot be opened: No such file or directory"};
                 }},
        // The store is opened before the import file, so its failure comes first.
        PathCase{"RelativeImportFileAndNoStore", true,
                 [](AssetPathsTest& f) {
                   f.Set("ForeAftImportFile", "assets.txt");
                   std::filesystem::remove(f.store.path());
                 },
                 -2, StoreNotOpened},
        PathCase{"RelativeExportFile", false,
                 [](AssetPathsTest& f) { f.Set("ForeAftExportFile", "out.txt"); }, -14,
                 [](const AssetPathsTest&) {
                   return Rows{
                       "ForeAftExportFile must be an absolute path, not \"out.txt\": nothing was "
                       "done"};
                 }},
        PathCase{"RelativeExportFileAndNoStore", false,
                 [](AssetPathsTest& f) {
                   f.Set("ForeAftExportFile", "out.txt");
                   std::filesystem::remove(f.store.path());
                 },
                 -2, StoreNotOpened}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace palvo::asset
