#pragma once

#include <string>
#include <string_view>

// Reports stand in for modal message boxes: every box is one line on the
// report sink, written at the moment the box would appear.
namespace palvo {

class ReportSink {
 public:
  virtual ~ReportSink() = default;
  virtual void Show(std::string_view text) = 0;
};

// Standard error, or the file named by PALVO_REPORT (appended, each line
// prefixed with the local date and time and the module name).
class StandardReportSink : public ReportSink {
 public:
  explicit StandardReportSink(std::string module);
  void Show(std::string_view text) override;

 private:
  std::string module_;
};

// Shows one box on the current sink.
void Report(std::string_view text);

// Writes one note on the current sink: a line beginning with "note: " that
// says what a run did or refused, or a reason a box leaves out. Notes never
// stand in for a box.
void Note(std::string_view text);

// Installs a sink for the lifetime of the object and restores the previous
// one afterwards. Without any installed sink, boxes go to a
// StandardReportSink named "palvo".
class ScopedReportSink {
 public:
  explicit ScopedReportSink(ReportSink& sink);
  ~ScopedReportSink();
  ScopedReportSink(const ScopedReportSink&) = delete;
  ScopedReportSink& operator=(const ScopedReportSink&) = delete;

 private:
  ReportSink* previous_;
};

}  // namespace palvo
