#include "core/report.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "core/format.h"
#include "core/platform/file_stream.h"
#include "core/platform/message_box.h"
#include "core/platform/process.h"
#include "core/progress.h"
#include "core/run_record.h"
#include "core/text.h"

namespace palvo {
namespace {

ScopedReportSink* current_scope = nullptr;

void WriteLine(std::FILE* file, std::string_view text) {
  if (file == stderr) ProgressLine::ClearForOutput();
  std::fwrite(text.data(), 1, text.size(), file);
  std::fputc('\n', file);
  std::fflush(file);
}

// The report file PALVO_REPORT names; empty for standard error.
std::string ReportPath() { return EnvironmentValue("PALVO_REPORT"); }

void ShowOnCurrentSink(std::string_view text) {
  if (current_scope != nullptr) {
    current_scope->sink().Show(text);
    return;
  }
  StandardReportSink fallback("palvo");
  fallback.Show(text);
}

std::string NoteLine(std::string_view text) { return "note: " + OnOneLine(text); }

// Keeps the line in the record of the call in progress, when it is shown in
// the call's own scope.
void RecordLine(std::string_view line) {
  RunRecord* record = CurrentRunRecord();
  if (record != nullptr && record->ReportScope() == current_scope) record->AddReportLine(line);
}

}  // namespace

std::string ReportFileLine(std::string_view module, long pid, long long now,
                           std::string_view text) {
  std::string line = IsoLocalTime(now) + " ";
  line.append(module);
  line += Format("[%ld] ", pid);
  line.append(text);
  return line;
}

bool ReportFileNamed() { return !ReportPath().empty(); }

bool QuietNotes() {
  const char* quiet = std::getenv("PALVO_QUIET");
  return quiet != nullptr && std::strcmp(quiet, "1") == 0;
}

StandardReportSink::StandardReportSink(std::string module) : module_(std::move(module)) {}

void StandardReportSink::Show(std::string_view text) {
  const std::string path = ReportPath();
  if (path.empty()) {
    WriteLine(stderr, text);
    return;
  }
  std::FILE* file = OpenFile(path, "a");
  if (file == nullptr) {
    // The report must not be lost: say why, once per process, and fall
    // back to standard error.
    const int error = errno;
    static bool said = false;
    if (!said) {
      said = true;
      WriteLine(stderr, module_ + ": cannot open report file " + path + " (" +
                            std::strerror(error) + "); reporting on standard error");
    }
    WriteLine(stderr, text);
    return;
  }
  WriteLine(file,
            ReportFileLine(module_, ProcessId(), static_cast<long long>(std::time(nullptr)), text));
  std::fclose(file);
}

void Report(std::string_view text) {
  const std::string line = OnOneLine(text);
  RecordLine(line);
  ShowOnCurrentSink(line);
  if (MessageBoxesWanted()) ShowMessageBox(line);
}

void Note(std::string_view text) {
  std::string line = NoteLine(text);
  RecordLine(line);
  if (QuietNotes() && !ReportFileNamed()) {
    // Whether a quiet call's notes show depends on its status, which comes
    // later: the call's scope keeps them until then.
    if (current_scope != nullptr) current_scope->Hold(std::move(line));
    return;
  }
  ShowOnCurrentSink(line);
}

void ReportOnce(std::string_view text) {
  if (current_scope != nullptr && !current_scope->FirstTime(text)) return;
  Report(text);
}

void NoteOnce(std::string_view text) {
  const std::string line = NoteLine(text);
  if (current_scope != nullptr && !current_scope->FirstTime(line)) return;
  Note(text);
}

ScopedReportSink::ScopedReportSink(ReportSink& sink) : sink_(&sink), previous_(current_scope) {
  current_scope = this;
}

ScopedReportSink::~ScopedReportSink() { current_scope = previous_; }

bool ScopedReportSink::FirstTime(std::string_view text) { return shown_.emplace(text).second; }

void ScopedReportSink::ShowHeldNotes() {
  for (const std::string& line : held_) sink_->Show(line);
  held_.clear();
}

}  // namespace palvo
