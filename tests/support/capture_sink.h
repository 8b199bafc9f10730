#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/report.h"

namespace palvo::testing {

// Collects the boxes shown while it is installed, in order, and apart from
// them the notes (without their "note: ").
class CaptureSink : public ReportSink {
 public:
  CaptureSink() : scope_(*this) {}
  void Show(std::string_view text) override {
    constexpr std::string_view kNote = "note: ";
    if (text.substr(0, kNote.size()) == kNote) {
      notes.emplace_back(text.substr(kNote.size()));
    } else {
      boxes.emplace_back(text);
    }
  }
  std::vector<std::string> boxes;
  std::vector<std::string> notes;

 private:
  ScopedReportSink scope_;
};

}  // namespace palvo::testing
