#include "core/run_metrics.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <thread>

#include "core/file_handle.h"
#include "core/format.h"
#include "core/platform/file_descriptor.h"
#include "core/platform/file_lock.h"
#include "core/platform/file_stream.h"
#include "core/platform/process.h"

namespace palvo {
namespace {

struct Metric {
  const char* name;
  const char* type;
  const char* help;
};

// In the order they are written.
constexpr Metric kMetrics[] = {
    {"palvo_last_call_end_timestamp_seconds", "gauge",
     "When the last call of the plug-in ended, in seconds since the epoch."},
    {"palvo_last_call_status", "gauge", "The status the last call returned (0 is success)."},
    {"palvo_last_call_success", "gauge", "1 when the last call returned 0, else 0."},
    {"palvo_last_call_duration_seconds", "gauge", "How long the last call took."},
    {"palvo_last_call_records", "gauge",
     "Records of the last call by pass and outcome (read, added, changed, ...)."},
    {"palvo_calls_total", "counter", "Calls ended since the metrics file was made."},
    {"palvo_failed_calls_total", "counter", "Calls that returned a status other than 0."},
};

constexpr std::chrono::seconds kLockWait{10};

std::string LabelValue(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out;
}

// Series by name, each "labels -> value".
using Series = std::map<std::string, std::map<std::string, std::string>>;

Series ReadSeries(const std::string& path) {
  Series series;
  std::string text;
  if (!ReadWholeFile(path, text)) return series;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line.rfind("palvo_", 0) != 0) continue;
    const std::size_t space = line.rfind(' ');
    if (space == std::string::npos) continue;
    const std::string key = line.substr(0, space);
    const std::size_t brace = key.find('{');
    series[key.substr(0, brace)][brace == std::string::npos ? "" : key.substr(brace)] =
        line.substr(space + 1);
  }
  return series;
}

bool TakeLock(int fd) {
  const auto deadline = std::chrono::steady_clock::now() + kLockWait;
  for (;;) {
    const LockResult result = TryLockExclusive(fd);
    if (result == LockResult::kTaken) return true;
    if (result == LockResult::kFailed || std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool WriteWhole(const std::string& path, const std::string& text) {
  RemoveFile(path);
  UniqueFd fd(OpenDescriptor(path, OpenMode::kReadWrite));
  return fd && WriteAt(fd.get(), text.data(), text.size(), 0) == static_cast<long>(text.size()) &&
         SyncFile(fd.get());
}

}  // namespace

bool UpdateRunMetrics(const std::string& path, const RunRecord& record, Status status,
                      long long end, double seconds, std::string& error) {
  // One call at a time reads and rewrites the file.
  UniqueFd lock(OpenDescriptor(path + ".lock", OpenMode::kReadWrite));
  if (!lock || !TakeLock(lock.get())) {
    error = std::string("cannot lock ") + path +
            ".lock: " + (errno != 0 ? std::strerror(errno) : "another call holds it");
    return false;
  }
  Series series = ReadSeries(path);
  const std::string own =
      "{plugin=\"" + LabelValue(record.module()) + "\",call=\"" + LabelValue(record.call()) + "\"";
  const std::string labels = own + "}";

  auto& records = series["palvo_last_call_records"];
  for (auto it = records.begin(); it != records.end();) {
    it = it->first.rfind(own + ",", 0) == 0 ? records.erase(it) : std::next(it);
  }
  for (const auto& [pass, counts] : record.passes()) {
    for (const auto& [outcome, value] : counts) {
      records[own + ",pass=\"" + LabelValue(pass) + "\",outcome=\"" + LabelValue(outcome) + "\"}"] =
          std::to_string(value);
    }
  }
  series["palvo_last_call_end_timestamp_seconds"][labels] = std::to_string(end);
  series["palvo_last_call_status"][labels] = std::to_string(status);
  series["palvo_last_call_success"][labels] = status == status::kOk ? "1" : "0";
  series["palvo_last_call_duration_seconds"][labels] = Format("%.3f", seconds);
  auto add = [&](const char* name, long long more) {
    std::string& value = series[name][labels];
    value = std::to_string(std::atoll(value.c_str()) + more);
  };
  add("palvo_calls_total", 1);
  add("palvo_failed_calls_total", status == status::kOk ? 0 : 1);

  std::string text;
  for (const Metric& metric : kMetrics) {
    const auto found = series.find(metric.name);
    if (found == series.end() || found->second.empty()) continue;
    text +=
        Format("# HELP %s %s\n# TYPE %s %s\n", metric.name, metric.help, metric.name, metric.type);
    for (const auto& [key, value] : found->second) {
      text += metric.name + key + " " + value + "\n";
    }
  }
  const std::string temporary = path + Format(".%ld.tmp", ProcessId());
  if (!WriteWhole(temporary, text) || !RenameFile(temporary, path)) {
    error = std::strerror(errno);
    RemoveFile(temporary);
    return false;
  }
  return true;
}

}  // namespace palvo
