#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/report.h"

namespace palvo::testing {

// Collects the report lines shown while it is installed, in order: every
// line in `lines`, the boxes in `boxes`, the notes (their text after
// "note: ") in `notes`, so that the boxes of a run read the same with or
// without notes.
class CaptureSink : public ReportSink {
 public:
  CaptureSink() : scope_(*this) {}
  void Show(std::string_view text) override {
    lines.emplace_back(text);
    constexpr std::string_view kNote = "note: ";
    if (text.starts_with(kNote)) {
      notes.emplace_back(text.substr(kNote.size()));
    } else {
      boxes.emplace_back(text);
    }
  }
  std::vector<std::string> lines;
  std::vector<std::string> boxes;
  std::vector<std::string> notes;

  std::vector<std::string> Boxes() const { return boxes; }
  std::vector<std::string> Notes() const { return notes; }

 private:
  ScopedReportSink scope_;
};

}  // namespace palvo::testing
