// conduit.exe as a scheduler runs it: it finds the plug-in the ForeAftDll
// value names beside itself, calls Fore and Aft, and says why a plug-in
// cannot be loaded.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/engine.h"
#include "tests/support/temp_dir.h"
#include "tests/windows/registry_values.h"
#include "tests/windows/run_program.h"

namespace palvo::testing {
namespace {

const std::string kConduit = std::string(PALVO_BUILD_DIR) + "/conduit.exe";

class ConduitTest : public ::testing::Test {
 protected:
  ConduitTest() : store_(Engine::kSQLite), registry_(Settings()) {}

  std::map<std::string, std::string> Settings() const {
    std::map<std::string, std::string> values = store_.Settings();
    values["ForeAftDll"] = "recvlink.dll";
    values["ForeAftImportFile"] = dir_.File("import.txt");
    values["ForeAftExportFile"] = dir_.File("export.txt");
    return values;
  }

  TestStore store_;
  TempDir dir_;
  RegistryValues registry_;
};

TEST_F(ConduitTest, SyncRunsThePluginNamedInTheRegistryFromBesideConduit) {
  WriteFile(dir_.File("import.txt"), "VND|V001|North Supply\r\n");

  const ProgramOutcome outcome = RunProgram(kConduit, {"sync", "--quiet"}, dir_.path());

  EXPECT_EQ(outcome.exit_code, 0u) << outcome.err;
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(store_.QueryValue("SELECT Descr FROM vendor WHERE ID = 'V001'"), "North Supply");
  EXPECT_FALSE(FileExists(dir_.File("import.txt")));
  EXPECT_TRUE(FileExists(dir_.File("export.txt")));
}

TEST_F(ConduitTest, PrintsEachStatusOnItsOwnLine) {
  const ProgramOutcome outcome = RunProgram(
      kConduit, {"sync", "--plugin", std::string(PALVO_BUILD_DIR) + "/recvlink.dll"}, dir_.path());

  EXPECT_EQ(outcome.exit_code, 0u) << outcome.err;
  // Standard output is a text stream, with the line ends of Windows.
  EXPECT_EQ(outcome.out, "Fore: 0\r\nAft: 0\r\n");
}

TEST_F(ConduitTest, PluginThatCannotBeLoadedIsSaidWithTheSystemsReason) {
  const ProgramOutcome outcome =
      RunProgram(kConduit, {"fore", "--plugin", "missing.dll"}, dir_.path());

  EXPECT_EQ(outcome.exit_code, 2u);
  EXPECT_TRUE(outcome.err.starts_with("conduit: cannot load plug-in .\\missing.dll: "))
      << outcome.err;
  EXPECT_NE(outcome.err.find("(error 126)"), std::string::npos) << outcome.err;
}

TEST_F(ConduitTest, CheckPassesOnTheRegistrySettings) {
  const ProgramOutcome outcome = RunProgram(kConduit, {"check"}, dir_.path());

  EXPECT_EQ(outcome.exit_code, 0u) << outcome.out << outcome.err;
  EXPECT_NE(outcome.out.find("ok      settings permissions: the registry key keeps its own access"),
            std::string::npos)
      << outcome.out;
}

}  // namespace
}  // namespace palvo::testing
