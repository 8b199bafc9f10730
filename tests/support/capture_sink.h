#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/report.h"

namespace palvo::testing {

// Collects the boxes and notes shown while it is installed, in order.
class CaptureSink : public ReportSink {
 public:
  CaptureSink() : scope_(*this) {}
  void Show(std::string_view text) override { boxes.emplace_back(text); }
  // Every line shown, boxes and notes, in order.
  std::vector<std::string> boxes;

  // The boxes alone, without the notes.
  std::vector<std::string> Boxes() const {
    std::vector<std::string> only;
    for (const std::string& line : boxes) {
      if (!line.starts_with("note: ")) only.push_back(line);
    }
    return only;
  }
  // The notes alone, each without its "note: ".
  std::vector<std::string> Notes() const {
    std::vector<std::string> only;
    for (const std::string& line : boxes) {
      if (line.starts_with("note: ")) only.push_back(line.substr(6));
    }
    return only;
  }

 private:
  ScopedReportSink scope_;
};

}  // namespace palvo::testing
