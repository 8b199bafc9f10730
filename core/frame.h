#pragma once

#include <exception>
#include <memory>
#include <string>

#include "core/report.h"
#include "core/status.h"

// The frame of every entry point: create the processor, run it, release it
// and return its status. Reports go to the standard sink of the module, and
// no exception ever leaves the plug-in.
namespace palvo {

template <class Processor, class Run>
Status RunProcessor(Run& run) {
  try {
    auto processor = std::make_unique<Processor>();
    return run(*processor);
  } catch (const std::exception& e) {
    Report(std::string("Palvo conduit: unexpected failure: ") + e.what());
  } catch (...) {
    Report("Palvo conduit: unexpected failure");
  }
  return status::kUnexpected;
}

template <class Processor, class Run>
Status RunEntryPoint(const char* module, Run run) noexcept {
  try {
    StandardReportSink sink(module);
    ScopedReportSink scope(sink);
    const Status status = RunProcessor<Processor>(run);
    // The notes a quiet call held back explain its failure.
    if (status != status::kOk) scope.ShowHeldNotes();
    return status;
  } catch (...) {
  }
  return status::kUnexpected;
}

}  // namespace palvo
