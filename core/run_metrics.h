#pragma once

#include <string>

#include "core/run_record.h"
#include "core/status.h"

// The metrics file of the runs, in the text format that node_exporter's
// textfile collector reads: per plug-in and call the last call's end time,
// status, duration and records by pass and outcome, and counters of calls
// and failed calls. Every call rewrites the whole file (a temporary file
// renamed over it), keeping the series of the other plug-ins and calls.
namespace palvo {

// Rewrites `path` with the outcome of `record`'s call. False with `error`
// set when it cannot; the old file then stays as it was.
bool UpdateRunMetrics(const std::string& path, const RunRecord& record, Status status,
                      long long end, double seconds, std::string& error);

}  // namespace palvo
