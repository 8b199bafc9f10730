#include "core/report.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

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
  const std::regex stamped(
      "\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}[+-]\\d{2}:\\d{2} recvlink\\[" +
      std::to_string(getpid()) + "\\] (.*)");
  std::smatch match;
  ASSERT_TRUE(std::regex_match(lines[1], match, stamped)) << lines[1];
  EXPECT_EQ(match[1], "MySQL_DB not in registry");
  ASSERT_TRUE(std::regex_match(lines[2], match, stamped)) << lines[2];
  EXPECT_EQ(match[1], "ForeAftExportFile Registry entry is empty");
}

// A box or a note that carries a driver's text with line breaks is still one
// line of the report file: each break is a blank.
TEST(ReportSinkTest, BoxesAndNotesWithLineBreaksAreOneLineEach) {
  testing::TempDir dir;
  const std::string path = dir.File("report.log");
  ReportFileVariable variable(path.c_str());
  StandardReportSink sink("recvlink");
  ScopedReportSink scope(sink);
  Report("Source: Err=-1, Descr=ERROR: refused;\nError while executing the query");
  Note("the block was rolled back (ERROR: refused;\r\nError while executing the query)");

  const std::vector<std::string> lines = Lines(testing::ReadFile(path));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(
      lines[0].ends_with("] Source: Err=-1, Descr=ERROR: refused; Error while executing the query"))
      << lines[0];
  EXPECT_TRUE(lines[1].ends_with(
      "] note: the block was rolled back (ERROR: refused; Error while executing the query)"))
      << lines[1];
}

TEST(ReportSinkTest, WritesTheBareTextToStandardErrorWithoutReportFile) {
  ReportFileVariable variable(nullptr);
  StandardReportSink sink("assetlink");
  ::testing::internal::CaptureStderr();
  sink.Show("Path is empty");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Path is empty\n");
}

// Sets an environment variable for the lifetime of the object.
class Variable {
 public:
  Variable(const char* name, const char* value) : name_(name) {
    if (const char* previous = getenv(name)) saved_ = previous;
    had_ = getenv(name) != nullptr;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
    tzset();
  }
  ~Variable() {
    if (had_) {
      setenv(name_, saved_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
    tzset();
  }

 private:
  const char* name_;
  bool had_ = false;
  std::string saved_;
};

// The local time with its offset tells lines apart across a change of the
// clocks: the same wall-clock hour can occur twice in the autumn.
TEST(ReportSinkTest, FileLineCarriesTheLocalTimeWithItsOffset) {
  struct Row {
    const char* zone;
    long long utc;
    const char* line;
  };
  const Row rows[] = {
      // 2026-03-29 00:30 and 01:30 UTC, either side of the spring change.
      {"CET-1CEST,M3.5.0,M10.5.0/3", 1774744200, "2026-03-29T01:30:00+01:00 recvlink[42] text"},
      {"CET-1CEST,M3.5.0,M10.5.0/3", 1774747800, "2026-03-29T03:30:00+02:00 recvlink[42] text"},
      // 2026-10-25 00:30 and 01:30 UTC: 02:30 twice, told apart by the offset.
      {"CET-1CEST,M3.5.0,M10.5.0/3", 1792888200, "2026-10-25T02:30:00+02:00 recvlink[42] text"},
      {"CET-1CEST,M3.5.0,M10.5.0/3", 1792891800, "2026-10-25T02:30:00+01:00 recvlink[42] text"},
      {"UTC0", 1774744200, "2026-03-29T00:30:00+00:00 recvlink[42] text"},
      {"NST3:30", 1774744200, "2026-03-28T21:00:00-03:30 recvlink[42] text"},
  };
  for (const Row& row : rows) {
    Variable zone("TZ", row.zone);
    EXPECT_EQ(ReportFileLine("recvlink", 42, row.utc, "text"), row.line) << row.zone;
  }
}

TEST(ReportSinkTest, SaysOnStandardErrorWhenTheReportFileCannotBeOpened) {
  testing::TempDir dir;
  const std::string path = dir.File("no such folder/report.log");
  ReportFileVariable variable(path.c_str());
  StandardReportSink sink("assetlink");
  ::testing::internal::CaptureStderr();
  sink.Show("Path is empty");
  sink.Show("note: the second line");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "assetlink: cannot open report file " + path +
                " (No such file or directory); reporting on standard error\nPath is empty\nnote: "
                "the second line\n");
}

// Notes are lines of their own kind; PALVO_QUIET=1 leaves out those bound for
// standard error, never a box, and never a note bound for the report file.
TEST(ReportSinkTest, QuietLeavesOutNotesOnStandardErrorOnly) {
  testing::TempDir dir;
  const std::string path = dir.File("report.log");
  struct Row {
    const char* quiet;
    const char* report;
    const char* err;
    int file_lines;
  };
  const Row rows[] = {
      {nullptr, nullptr, "box\nnote: what happened\n", 0},
      {"0", nullptr, "box\nnote: what happened\n", 0},
      {"1", nullptr, "box\n", 0},
      {"1", path.c_str(), "", 2},
  };
  for (const Row& row : rows) {
    std::remove(path.c_str());
    Variable quiet("PALVO_QUIET", row.quiet);
    ReportFileVariable variable(row.report);
    StandardReportSink sink("recvlink");
    ScopedReportSink scope(sink);
    ::testing::internal::CaptureStderr();
    Report("box");
    Note("what happened");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), row.err);
    const std::string text = testing::FileExists(path) ? testing::ReadFile(path) : "";
    EXPECT_EQ(Lines(text).size(), static_cast<std::size_t>(row.file_lines));
    if (row.file_lines == 2) {
      EXPECT_NE(text.find("] note: what happened\n"), std::string::npos);
    }
  }
}

// A quiet call's notes wait for its status: the entry point's frame shows
// them, in their order, when the call failed; a call that succeeds leaves
// them out. Boxes never wait.
TEST(ReportSinkTest, QuietNotesWaitForTheStatusOfTheirCall) {
  Variable quiet("PALVO_QUIET", "1");
  ReportFileVariable variable(nullptr);
  struct Capture : ReportSink {
    void Show(std::string_view text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
  };
  for (const bool failed : {false, true}) {
    Capture call;
    {
      ScopedReportSink scope(call);
      Note("the import file is missing");
      Report("box");
      NoteOnce("a note of every pass");
      NoteOnce("a note of every pass");
      EXPECT_EQ(call.lines, std::vector<std::string>{"box"});
      if (failed) scope.ShowHeldNotes();
    }
    EXPECT_EQ(call.lines, failed
                              ? (std::vector<std::string>{"box", "note: the import file is missing",
                                                          "note: a note of every pass"})
                              : std::vector<std::string>{"box"});
  }
}

// A text repeated by every pass of one call is shown once per sink scope.
TEST(ReportSinkTest, OnceMeansOncePerInstalledSink) {
  struct Capture : ReportSink {
    void Show(std::string_view text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
  };
  Capture first_call;
  {
    ScopedReportSink scope(first_call);
    for (int pass = 0; pass < 3; ++pass) {
      ReportOnce("Warning: readable by all");
      NoteOnce("unknown tag ABC");
      Report("every time");
    }
  }
  EXPECT_EQ(first_call.lines,
            (std::vector<std::string>{"Warning: readable by all", "note: unknown tag ABC",
                                      "every time", "every time", "every time"}));
  Capture second_call;
  {
    ScopedReportSink scope(second_call);
    ReportOnce("Warning: readable by all");
  }
  EXPECT_EQ(second_call.lines, std::vector<std::string>{"Warning: readable by all"});
}

}  // namespace
}  // namespace palvo
