#pragma once

#include <optional>
#include <string>
#include <vector>

// conduit status: what the runs file says of the last calls, as a table or
// as the records themselves, and an exit status a monitoring system can
// act on.
namespace palvo::host {

struct StatusOptions {
  std::string runs_file;           // empty: PALVO_RUNS, else the installed default
  bool json = false;               // print the records instead of the table
  std::optional<long long> since;  // seconds since the epoch
  std::optional<long long> max_age_seconds;
  std::size_t last = 10;  // rows of the table
};

// "30m", "2h", "1d", "90s" or a bare number of seconds; empty when it is
// none of these.
std::optional<long long> ParseDuration(const std::string& text);
// "2026-03-29", "2026-03-29T03:30", "2026-03-29T03:30:00+02:00" (no offset:
// local time), or a duration meaning that long before `now`.
std::optional<long long> ParseSince(const std::string& text, long long now);

// Exit statuses of conduit status.
inline constexpr int kStatusHealthy = 0;
inline constexpr int kStatusStaleOrNone = 1;
inline constexpr int kStatusLastFailed = 2;
inline constexpr int kStatusUnknown = 3;  // the runs file cannot be read, or wrong arguments

// Prints and returns the exit status: 2 when the last call of a plug-in
// (per plug-in and call) failed; else 1 when there is no record or, with
// max_age_seconds, the last call of a plug-in is older than that; else 0.
// 3 when the runs file cannot be read.
int RunStatus(const StatusOptions& options, long long now);

}  // namespace palvo::host
