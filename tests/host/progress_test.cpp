// The progress line of a long import: shown on a terminal, rewritten in
// place and cleared at the end; absent when standard error is not one.
#include "core/progress.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/host/run_conduit.h"
#include "tests/support/engine.h"
#include "tests/support/settings_file.h"
#include "tests/support/temp_dir.h"

namespace palvo::testing {
namespace {

class ProgressTest : public ::testing::Test {
 protected:
  ProgressTest() : settings_(Values()) {
    std::string lines;
    for (int i = 0; i < 30000; ++i) lines += "VND|V" + std::to_string(i) + "|Vendor|||||||\r\n";
    WriteFile(import_path_, lines);
  }

  std::map<std::string, std::string> Values() const {
    std::map<std::string, std::string> values = store_.Settings();
    values["ForeAftDll"] = RECVLINK_PLUGIN;
    values["ForeAftImportFile"] = import_path_;
    values["ForeAftExportFile"] = dir_.File("export.txt");
    return values;
  }

  TestStore store_{Engine::kSQLite};
  TempDir dir_;
  TempDir scratch_;
  std::string import_path_ = dir_.File("import.txt");
  SettingsFile settings_;
};

TEST_F(ProgressTest, ShownOnATerminalAndClearedAtTheEnd) {
  int terminal = -1;
  const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv("PALVO_REGISTRY", settings_.path().c_str(), 1);
    unsetenv("PALVO_REPORT");
    unsetenv("PALVO_QUIET");
    execl(CONDUIT_BINARY, CONDUIT_BINARY, "fore", static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string screen;
  char buffer[4096];
  for (long n; (n = read(terminal, buffer, sizeof buffer)) > 0;) {
    screen.append(buffer, static_cast<std::size_t>(n));
  }
  close(terminal);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << screen;
  const std::size_t drawn = screen.find("\rrecvlink vendor import: ");
  ASSERT_NE(drawn, std::string::npos) << screen;
  EXPECT_NE(screen.find(" of 0.8 MB (", drawn), std::string::npos) << screen;
  EXPECT_NE(screen.find(" lines/s", drawn), std::string::npos) << screen;
  // Cleared before the notes and status that follow it.
  EXPECT_NE(screen.find("\r\x1b[K", drawn), std::string::npos) << screen;
  EXPECT_NE(screen.find("Fore: 0"), std::string::npos) << screen;
}

TEST_F(ProgressTest, AbsentWhenStandardErrorIsNoTerminal) {
  const Outcome outcome =
      RunConduit(CONDUIT_BINARY, {"fore"}, {{"PALVO_REGISTRY", settings_.path()}}, dir_.path(),
                 scratch_.path());
  EXPECT_EQ(outcome.exit_status, 0) << outcome.err;
  EXPECT_EQ(outcome.err.find('\r'), std::string::npos) << outcome.err;
  EXPECT_EQ(outcome.err.find("lines/s"), std::string::npos) << outcome.err;
}

TEST(ProgressTextTest, SaysReadOfTheFileRateAndTimeLeft) {
  EXPECT_EQ(ProgressLine::Text("recvlink item import", 25'000'000, 100'000'000, 250000, 10.0),
            "recvlink item import: 250000 lines, 25.0 MB of 100.0 MB (25%), 25000 lines/s, about "
            "30 s left");
  EXPECT_EQ(ProgressLine::Text("assetlink assets import", 1'000'000, 62'800'000, 10000, 2.0),
            "assetlink assets import: 10000 lines, 1.0 MB of 62.8 MB (1%), 5000 lines/s, about 2 "
            "min 4 s left");
}

}  // namespace
}  // namespace palvo::testing
