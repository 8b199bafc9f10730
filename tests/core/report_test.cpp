#include "core/report.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace palvo {
namespace {

// Sets PALVO_REPORT for the lifetime of the object.
class ReportFileVariable {
 public:
  explicit ReportFileVariable(const char* value) {
    if (const char* previous = getenv("PALVO_REPORT")) saved_ = previous;
    if (value != nullptr) {
      setenv("PALVO_REPORT", value, 1);
    } else {
      unsetenv("PALVO_REPORT");
    }
  }
  ~ReportFileVariable() {
    if (saved_.empty()) {
      unsetenv("PALVO_REPORT");
    } else {
      setenv("PALVO_REPORT", saved_.c_str(), 1);
    }
  }

 private:
  std::string saved_;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(ReportSinkTest, AppendsStampedLinesToTheReportFile) {
  testing::TempDir dir;
  const std::string path = dir.File("report.log");
  testing::WriteFile(path, "earlier line\n");
  ReportFileVariable variable(path.c_str());
  StandardReportSink sink("recvlink");
  ScopedReportSink scope(sink);
  Report("MySQL_DB not in registry");
  Report("ForeAftExportFile Registry entry is empty");

  const std::string text = testing::ReadFile(path);
  ASSERT_EQ(text.back(), '\n');
  std::vector<std::string> lines = Lines(text);
  ASSERT_EQ(lines.size(), 3u) << text;
  EXPECT_EQ(lines[0], "earlier line");
  const std::regex stamped(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2} recvlink (.*))");
  std::smatch match;
  ASSERT_TRUE(std::regex_match(lines[1], match, stamped)) << lines[1];
  EXPECT_EQ(match[1], "MySQL_DB not in registry");
  ASSERT_TRUE(std::regex_match(lines[2], match, stamped)) << lines[2];
  EXPECT_EQ(match[1], "ForeAftExportFile Registry entry is empty");
}

TEST(ReportSinkTest, WritesTheBareTextToStandardErrorWithoutReportFile) {
  ReportFileVariable variable(nullptr);
  StandardReportSink sink("assetlink");
  ::testing::internal::CaptureStderr();
  sink.Show("Path is empty");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Path is empty\n");
}

}  // namespace
}  // namespace palvo
