#include "tests/import/import_fixture.h"

namespace palvo::testing {

std::map<std::string, std::string> ImportSettings(const TestStore& store,
                                                  const std::string& import_path) {
  std::map<std::string, std::string> values = store.Settings();
  values["ForeAftDll"] = "recvlink.so";
  values["ForeAftImportFile"] = import_path;
  values["ForeAftExportFile"] = import_path + ".export";
  return values;
}

ImportTest::ImportTest(Engine engine)
    : store_(engine),
      import_path_(dir_.File("import.txt")),
      settings_(ImportSettings(store_, import_path_)) {}

Status ImportTest::Import(const std::string& content) {
  WriteFile(import_path_, content);
  ImportProcessor processor;
  return RunImportPasses(processor);
}

Status ImportTest::RunPasses(ImportProcessor& processor) { return RunImportPasses(processor); }

void ImportTest::AddChangeRows(const std::string& table, int pcuid) {
  for (int handheld = 1; handheld <= 3; ++handheld) {
    store_.Exec("insert into " + table +
                " (HandHeldID, PCUID, HHUID, ModiAttrib, DelAttrib, ArcAttrib) values (" +
                std::to_string(handheld) + ", " + std::to_string(pcuid) + ", " +
                std::to_string(pcuid * 10 + handheld) + ", 0, 1, 1)");
  }
}

std::vector<std::string> ImportTest::Flags(const std::string& table, int pcuid) {
  std::vector<std::string> flags;
  for (const auto& row : Query("select ModiAttrib from " + table + " where PCUID = " +
                               std::to_string(pcuid) + " order by HandHeldID")) {
    flags.push_back(row[0]);
  }
  return flags;
}

}  // namespace palvo::testing
