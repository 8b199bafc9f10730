#pragma once

#include <exception>
#include <memory>
#include <string>

#include "core/datastore_config.h"
#include "core/quiet_settings.h"
#include "core/report.h"
#include "core/run_record.h"
#include "core/status.h"

// The frame of every entry point: create the processor, run it, release it
// and return its status. Reports go to the standard sink of the module, the
// call's record goes to the runs file, and no exception ever leaves the
// plug-in.
namespace palvo {

// What the record says of the store and files the settings name.
void DescribeStore(RunRecord& record, const DataStoreConfig& config, const SettingsVariant& variant,
                   const std::string& call);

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
Status RunEntryPoint(const char* module, const char* call, const SettingsVariant& variant,
                     Run run) noexcept {
  Status result = status::kUnexpected;
  try {
    StandardReportSink sink(module);
    ScopedReportSink scope(sink);
    RunRecord record(module, call);
    record.SetReportScope(&scope);
    ScopedRunRecord recording(record);
    result = RunProcessor<Processor>(run);
    // The notes a quiet call held back explain its failure.
    if (result != status::kOk) scope.ShowHeldNotes();
    // The settings are read once more only for a record that goes somewhere.
    try {
      if (RunRecordWanted()) {
        DescribeStore(record, ReadSettingsQuietly(variant), variant, call);
        record.Finish(result);
      }
    } catch (...) {
    }
  } catch (...) {
  }
  return result;
}

}  // namespace palvo
