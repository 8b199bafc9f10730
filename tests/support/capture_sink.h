#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/report.h"

namespace palvo::testing {

// Collects the boxes shown while it is installed, in order.
class CaptureSink : public ReportSink {
 public:
  CaptureSink() : scope_(*this) {}
  void Show(std::string_view text) override { boxes.emplace_back(text); }
  std::vector<std::string> boxes;

 private:
  ScopedReportSink scope_;
};

}  // namespace palvo::testing
