#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

// Reports stand in for modal message boxes: every box is one line on the
// report sink, written at the moment the box would appear. Notes are the
// second kind of line: what a run did or refused, each beginning "note: ".
namespace palvo {

class ReportSink {
 public:
  virtual ~ReportSink() = default;
  virtual void Show(std::string_view text) = 0;
};

// Standard error, or the file named by PALVO_REPORT, appended to, each line
// in the form "2026-03-29T02:30:00+02:00 recvlink[4711] TEXT" (local time
// with its offset, the module, the process id). When the file cannot be
// opened, one line on standard error says so (once per process) and the
// text follows it there.
class StandardReportSink : public ReportSink {
 public:
  explicit StandardReportSink(std::string module);
  void Show(std::string_view text) override;

 private:
  std::string module_;
};

// The report file line of `text` at time `now` (seconds since the epoch).
std::string ReportFileLine(std::string_view module, long pid, long long now, std::string_view text);

// True when PALVO_REPORT names a report file.
bool ReportFileNamed();

// True when PALVO_QUIET=1: notes that would go to standard error are held
// back by the innermost ScopedReportSink, and shown only when the call they
// belong to fails (boxes are always shown at once; the report file gets
// every note at once). The host sets it for --quiet, so the plug-ins in its
// process read the same switch.
bool QuietNotes();

// Shows one box on the current sink.
void Report(std::string_view text);

// Writes one note on the current sink: a line beginning with "note: " that
// says what a run did or refused, or a reason a box leaves out. Notes never
// stand in for a box.
void Note(std::string_view text);

// Report and Note, but each text at most once while the innermost
// ScopedReportSink lives: the entry points install one per Fore or Aft
// call, so a text repeated by every pass of a call is shown once. Without an
// installed sink the text is shown every time.
void ReportOnce(std::string_view text);
void NoteOnce(std::string_view text);

// Installs a sink for the lifetime of the object and restores the previous
// one afterwards. Without any installed sink, boxes go to a
// StandardReportSink named "palvo".
class ScopedReportSink {
 public:
  explicit ScopedReportSink(ReportSink& sink);
  ~ScopedReportSink();
  ScopedReportSink(const ScopedReportSink&) = delete;
  ScopedReportSink& operator=(const ScopedReportSink&) = delete;

  ReportSink& sink() const { return *sink_; }
  // True the first time `text` is offered to this scope.
  bool FirstTime(std::string_view text);

  // A quiet note line kept until the call's status is known.
  void Hold(std::string line) { held_.push_back(std::move(line)); }
  // Shows the held note lines on the sink, in the order they came: the
  // call failed, and they explain it. Without this they are left out.
  void ShowHeldNotes();

 private:
  ReportSink* sink_;
  ScopedReportSink* previous_;
  std::set<std::string, std::less<>> shown_;
  std::vector<std::string> held_;
};

}  // namespace palvo
