#include "core/run_record.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "core/file_handle.h"
#include "core/format.h"
#include "core/platform/file_descriptor.h"
#include "core/platform/local_time.h"
#include "core/run_metrics.h"

namespace palvo {
namespace {

RunRecord* current_record = nullptr;

const char* NamedFile(const char* variable) {
  const char* path = std::getenv(variable);
  return path != nullptr && *path != '\0' ? path : nullptr;
}

// Appends `line` to the runs file with one write and syncs it, so that a
// reader never sees half a record. False with errno set when it cannot.
bool AppendWhole(const char* path, const std::string& line) {
  UniqueFd fd(OpenDescriptor(path, OpenMode::kAppend));
  if (!fd) return false;
  const long written = WriteSome(fd.get(), line.data(), line.size());
  if (written != static_cast<long>(line.size())) {
    if (written >= 0) errno = ENOSPC;
    return false;
  }
  return SyncFile(fd.get());
}

void SayOnStandardError(const std::string& module, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", module.c_str(), text.c_str());
  std::fflush(stderr);
}

bool IsNote(std::string_view line) { return line.rfind("note: ", 0) == 0; }

}  // namespace

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (byte < 0x20) {
          out += Format("\\u%04x", byte);
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

std::string IsoLocalTime(long long seconds) {
  long offset = 0;
  const std::tm local = LocalTime(static_cast<std::time_t>(seconds), offset);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &local);
  const long minutes = (offset < 0 ? -offset : offset) / 60;
  return Format("%s%c%02ld:%02ld", stamp, offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
}

RunRecord::RunRecord(std::string module, std::string call)
    : module_(std::move(module)),
      call_(std::move(call)),
      start_(static_cast<long long>(std::time(nullptr))),
      started_(std::chrono::steady_clock::now()) {}

void RunRecord::SetStore(std::string engine, std::string server, std::string database) {
  engine_ = std::move(engine);
  server_ = std::move(server);
  database_ = std::move(database);
}

void RunRecord::SetFile(std::string key, std::string path) {
  for (auto& [name, value] : files_) {
    if (name == key) {
      value = std::move(path);
      return;
    }
  }
  files_.emplace_back(std::move(key), std::move(path));
}

void RunRecord::AddPass(std::string pass, RunCounts counts) {
  passes_.emplace_back(std::move(pass), std::move(counts));
}

std::string RunRecord::Json(Status status, long long start, long long end, double seconds) const {
  std::string json = "{\"start\":" + JsonString(IsoLocalTime(start)) +
                     ",\"end\":" + JsonString(IsoLocalTime(end)) +
                     Format(",\"seconds\":%.3f", seconds) + ",\"plugin\":" + JsonString(module_) +
                     ",\"call\":" + JsonString(call_) + Format(",\"status\":%d", status);
  json += ",\"settings_file\":" + JsonString(settings_file_);
  json += ",\"store\":{\"engine\":" + JsonString(engine_) + ",\"server\":" + JsonString(server_) +
          ",\"database\":" + JsonString(database_) + "}";
  for (const auto& [key, path] : files_) json += "," + JsonString(key) + ":" + JsonString(path);
  json += Format(",\"lock_wait_seconds\":%.3f", lock_wait_);
  json += ",\"passes\":[";
  for (std::size_t i = 0; i < passes_.size(); ++i) {
    if (i > 0) json += ',';
    json += "{\"pass\":" + JsonString(passes_[i].first);
    for (const auto& [name, value] : passes_[i].second) {
      json += "," + JsonString(name) + Format(":%lld", value);
    }
    json += '}';
  }
  json += ']';
  if (status != status::kOk) {
    std::string boxes, notes;
    for (const std::string& line : report_lines_) {
      std::string& list = IsNote(line) ? notes : boxes;
      if (!list.empty()) list += ',';
      list += JsonString(IsNote(line) ? line.substr(6) : line);
    }
    json += ",\"boxes\":[" + boxes + "],\"notes\":[" + notes + "]";
  }
  json += '}';
  return json;
}

void RunRecord::Finish(Status status) {
  const long long end = static_cast<long long>(std::time(nullptr));
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  if (const char* runs = NamedFile("PALVO_RUNS")) {
    if (!AppendWhole(runs, Json(status, start_, end, seconds) + "\n")) {
      SayOnStandardError(module_, Format("cannot append the record of this %s to the runs file "
                                         "%s: %s",
                                         call_.c_str(), runs, std::strerror(errno)));
    }
  }
  if (const char* metrics = NamedFile("PALVO_METRICS")) {
    std::string error;
    if (!UpdateRunMetrics(metrics, *this, status, end, seconds, error)) {
      SayOnStandardError(module_,
                         Format("cannot rewrite the metrics file %s: %s", metrics, error.c_str()));
    }
  }
}

bool RunRecordWanted() {
  return NamedFile("PALVO_RUNS") != nullptr || NamedFile("PALVO_METRICS") != nullptr;
}

RunRecord* CurrentRunRecord() { return current_record; }

ScopedRunRecord::ScopedRunRecord(RunRecord& record) : previous_(current_record) {
  current_record = &record;
}

ScopedRunRecord::~ScopedRunRecord() { current_record = previous_; }

void RecordPass(std::string pass, RunCounts counts) {
  if (current_record != nullptr) current_record->AddPass(std::move(pass), std::move(counts));
}

void RecordLockWait(std::chrono::duration<double> waited) {
  if (current_record != nullptr) current_record->AddLockWait(waited);
}

}  // namespace palvo
