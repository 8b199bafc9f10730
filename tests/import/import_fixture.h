#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/status.h"
#include "receiving/import/import_passes.h"
#include "receiving/import/import_processor.h"
#include "tests/support/capture_sink.h"
#include "tests/support/engine.h"
#include "tests/support/settings_file.h"
#include "tests/support/temp_dir.h"

namespace palvo::testing {

using Rows = std::vector<std::vector<std::string>>;

// The DataStore values that make the import read `import_path` into the
// store.
std::map<std::string, std::string> ImportSettings(const TestStore& store,
                                                  const std::string& import_path);

// A fresh store on the test's engine, an import file path of its own, the
// settings that name both, and the boxes shown.
class ImportTest : public ::testing::Test {
 protected:
  explicit ImportTest(Engine engine);

  // Writes the import file and runs the five passes of Fore on a fresh
  // processor.
  Status Import(const std::string& content);
  // The five passes on `processor`, with the file as it is.
  Status RunPasses(ImportProcessor& processor);

  Rows Query(const std::string& sql) { return store_.Query(sql); }
  std::string Value(const std::string& sql) { return store_.QueryValue(sql); }
  // Three hand-helds (1, 2, 3) holding the row `pcuid` of a change table,
  // none of them flagged; each with its own HHUID and DelAttrib/ArcAttrib 1.
  void AddChangeRows(const std::string& table, int pcuid);
  // ModiAttrib of the change rows of `pcuid`, by hand-held.
  std::vector<std::string> Flags(const std::string& table, int pcuid);

  TestStore store_;
  TempDir dir_;
  std::string import_path_;
  SettingsFile settings_;
  CaptureSink boxes_;
};

// Store tests on each engine.
class EngineImportTest : public ::testing::WithParamInterface<Engine>, public ImportTest {
 protected:
  EngineImportTest() : ImportTest(GetParam()) {}
};

// A table of cases, each on each engine.
template <class Case>
class CaseImportTest : public ::testing::WithParamInterface<std::tuple<Engine, Case>>,
                       public ImportTest {
 protected:
  CaseImportTest() : ImportTest(std::get<0>(this->GetParam())) {}
  const Case& TestCase() const { return std::get<1>(this->GetParam()); }
};

// Names a case "<engine>_<case name>".
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<std::tuple<Engine, Case>>& info) {
  return std::string(EngineName(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
}

}  // namespace palvo::testing
