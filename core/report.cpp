#include "core/report.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace palvo {
namespace {

ReportSink* current_sink = nullptr;

}  // namespace

StandardReportSink::StandardReportSink(std::string module) : module_(std::move(module)) {}

void StandardReportSink::Show(std::string_view text) {
  const char* path = std::getenv("PALVO_REPORT");
  if (path == nullptr || *path == '\0') {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    return;
  }
  std::FILE* file = std::fopen(path, "a");
  if (file == nullptr) {
    // The report must not be lost: fall back to standard error.
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    return;
  }
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  std::string line = std::string(stamp) + " " + module_ + " ";
  line.append(text);
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), file);
  std::fclose(file);
}

void Report(std::string_view text) {
  if (current_sink != nullptr) {
    current_sink->Show(text);
    return;
  }
  StandardReportSink fallback("palvo");
  fallback.Show(text);
}

void Note(std::string_view text) {
  std::string line = "note: ";
  line.append(text);
  Report(line);
}

ScopedReportSink::ScopedReportSink(ReportSink& sink) : previous_(current_sink) {
  current_sink = &sink;
}

ScopedReportSink::~ScopedReportSink() { current_sink = previous_; }

}  // namespace palvo
