#pragma once

#include <chrono>
#include <cstdint>
#include <string>

// A sign of life for long passes: one line on standard error, rewritten at
// most four times a second, with the bytes of the file read so far, the
// rate and the time left, and cleared when the pass ends. Shown only while
// standard error is a terminal and notes are not quiet; never in the report
// file or the runs file.
namespace palvo {

class ProgressLine {
 public:
  // `what` names the pass ("recvlink vendor import"); `total` is the size of
  // the file it reads.
  ProgressLine(std::string what, std::int64_t total);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // `done` bytes of the file and `lines` lines read so far.
  void Update(std::int64_t done, std::size_t lines);

  // Takes the line off the terminal before other text is written there; the
  // next Update draws it again.
  static void ClearForOutput();

  // The line's text at `elapsed` seconds into the pass.
  static std::string Text(const std::string& what, std::int64_t done, std::int64_t total,
                          std::size_t lines, double elapsed);

 private:
  bool wanted_;
  bool drawn_ = false;
  std::string what_;
  std::int64_t total_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point last_;
};

}  // namespace palvo
