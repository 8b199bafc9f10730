#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/status.h"

// What one Fore or Aft call did, gathered while the call runs: its store and
// files, each pass's counts, the wait for the run lock, and its boxes and
// notes. When the call ends the record is appended as one JSON line to the
// runs file named by PALVO_RUNS (none when unset), and the metrics file named
// by PALVO_METRICS is rewritten. Neither ever holds a password or a connect
// string.
namespace palvo {

// A pass's counts in the store's own words ("read", "added", ...), in order.
using RunCounts = std::vector<std::pair<std::string, long long>>;

class RunRecord {
 public:
  // `module` "recvlink" or "assetlink"; `call` "Fore" or "Aft".
  RunRecord(std::string module, std::string call);

  const std::string& module() const { return module_; }
  const std::string& call() const { return call_; }

  // The store as the settings name it: engine (driver), server, database or
  // file; and the call's import or export file.
  void SetStore(std::string engine, std::string server, std::string database);
  void SetFile(std::string key, std::string path);
  void SetSettingsFile(std::string path) { settings_file_ = std::move(path); }
  void AddPass(std::string pass, RunCounts counts);
  void AddLockWait(std::chrono::duration<double> waited) { lock_wait_ += waited.count(); }
  // Every box and note of the call, in order; kept in the record of a call
  // that fails.
  void AddReportLine(std::string_view line) { report_lines_.emplace_back(line); }
  // The call's own report scope: lines shown in another scope (settings read
  // once more without a word) are not the call's.
  void SetReportScope(const void* scope) { report_scope_ = scope; }
  const void* ReportScope() const { return report_scope_; }

  // The record of the finished call as one line of JSON, without its line
  // end. `end` is seconds since the epoch.
  std::string Json(Status status, long long start, long long end, double seconds) const;
  const std::vector<std::pair<std::string, RunCounts>>& passes() const { return passes_; }

  // Ends the call: appends its line to the runs file and rewrites the
  // metrics file, where they are named. A file that cannot be written is
  // said on standard error; the call's status stays as it is.
  void Finish(Status status);

 private:
  std::string module_;
  std::string call_;
  long long start_ = 0;
  std::chrono::steady_clock::time_point started_;
  std::string settings_file_;
  std::string engine_, server_, database_;
  std::vector<std::pair<std::string, std::string>> files_;
  std::vector<std::pair<std::string, RunCounts>> passes_;
  double lock_wait_ = 0;
  std::vector<std::string> report_lines_;
  const void* report_scope_ = nullptr;
};

// Whether PALVO_RUNS or PALVO_METRICS names a file the record goes to.
bool RunRecordWanted();

// The record of the call in progress; nullptr outside a call.
RunRecord* CurrentRunRecord();

// Makes `record` the current one for the lifetime of the object.
class ScopedRunRecord {
 public:
  explicit ScopedRunRecord(RunRecord& record);
  ~ScopedRunRecord();
  ScopedRunRecord(const ScopedRunRecord&) = delete;
  ScopedRunRecord& operator=(const ScopedRunRecord&) = delete;

 private:
  RunRecord* previous_;
};

// Shortcuts for the passes: no-ops outside a call.
void RecordPass(std::string pass, RunCounts counts);
void RecordLockWait(std::chrono::duration<double> waited);

// The time `seconds` since the epoch as local ISO 8601 with its offset
// ("2026-03-29T03:30:00+02:00").
std::string IsoLocalTime(long long seconds);

// `text` as a JSON string, quotes included.
std::string JsonString(std::string_view text);

}  // namespace palvo
