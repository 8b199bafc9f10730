#include "core/progress.h"

#include <cstdio>

#include "core/format.h"
#include "core/platform/process.h"
#include "core/report.h"

namespace palvo {
namespace {

constexpr std::chrono::milliseconds kInterval{250};

// The line on the terminal now, if any.
bool line_on_terminal = false;

void Clear() {
  if (!line_on_terminal) return;
  std::fputs("\r\x1b[K", stderr);
  std::fflush(stderr);
  line_on_terminal = false;
}

std::string Megabytes(std::int64_t bytes) {
  return Format("%.1f MB", static_cast<double>(bytes) / 1e6);
}

std::string Duration(double seconds) {
  const long whole = static_cast<long>(seconds + 0.5);
  if (whole < 60) return Format("%ld s", whole);
  if (whole < 3600) return Format("%ld min %ld s", whole / 60, whole % 60);
  return Format("%ld h %ld min", whole / 3600, whole / 60 % 60);
}

}  // namespace

ProgressLine::ProgressLine(std::string what, std::int64_t total)
    : wanted_(StandardErrorIsTerminal() && !QuietNotes()),
      what_(std::move(what)),
      total_(total),
      start_(std::chrono::steady_clock::now()),
      last_(start_) {}

ProgressLine::~ProgressLine() {
  if (drawn_) Clear();
}

void ProgressLine::ClearForOutput() { Clear(); }

std::string ProgressLine::Text(const std::string& what, std::int64_t done, std::int64_t total,
                               std::size_t lines, double elapsed) {
  std::string text = what + ": " + Format("%zu lines, ", lines) + Megabytes(done);
  if (total > 0) {
    text += " of " + Megabytes(total) +
            Format(" (%d%%)", static_cast<int>(100.0 * static_cast<double>(done) /
                                               static_cast<double>(total)));
  }
  if (elapsed > 0) text += Format(", %.0f lines/s", static_cast<double>(lines) / elapsed);
  if (total > 0 && done > 0 && done < total && elapsed > 0) {
    const double left = elapsed * static_cast<double>(total - done) / static_cast<double>(done);
    text += ", about " + Duration(left) + " left";
  }
  return text;
}

void ProgressLine::Update(std::int64_t done, std::size_t lines) {
  if (!wanted_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - last_ < kInterval) return;
  last_ = now;
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  std::fputs(("\r" + Text(what_, done, total_, lines, elapsed) + "\x1b[K").c_str(), stderr);
  std::fflush(stderr);
  drawn_ = true;
  line_on_terminal = true;
}

}  // namespace palvo
