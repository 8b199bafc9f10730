#include "host/status/run_status.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "core/format.h"
#include "core/platform/file_stream.h"

namespace palvo::host {
namespace {

using nlohmann::json;

constexpr const char* kDefaultRunsFile = "/var/log/palvo/runs.jsonl";

// Days from 1970-01-01 to the given date of the proleptic Gregorian calendar.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

// "YYYY-MM-DD[THH:MM[:SS]][±HH:MM|Z]"; without an offset, local time.
std::optional<long long> ParseIsoTime(const std::string& text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, used = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &year, &month, &day, &used) != 3) {
    return std::nullopt;
  }
  std::size_t at = static_cast<std::size_t>(used);
  if (at < text.size() && (text[at] == 'T' || text[at] == ' ')) {
    int more = 0;
    if (std::sscanf(text.c_str() + at + 1, "%2d:%2d%n", &hour, &minute, &more) != 2) {
      return std::nullopt;
    }
    at += 1 + static_cast<std::size_t>(more);
    if (at < text.size() && text[at] == ':') {
      if (std::sscanf(text.c_str() + at + 1, "%2d%n", &second, &more) != 1) return std::nullopt;
      at += 1 + static_cast<std::size_t>(more);
    }
  }
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) {
    return std::nullopt;
  }
  const long long clock = hour * 3600LL + minute * 60LL + second;
  if (at == text.size()) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return static_cast<long long>(std::mktime(&local));
  }
  long long offset = 0;
  if (text.substr(at) != "Z") {
    int offset_hours = 0, offset_minutes = 0, more = 0;
    const char sign = text[at];
    if ((sign != '+' && sign != '-') ||
        std::sscanf(text.c_str() + at + 1, "%2d:%2d%n", &offset_hours, &offset_minutes, &more) !=
            2 ||
        at + 1 + static_cast<std::size_t>(more) != text.size()) {
      return std::nullopt;
    }
    offset = (sign == '-' ? -1 : 1) * (offset_hours * 3600LL + offset_minutes * 60LL);
  }
  return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
         clock - offset;
}

struct Run {
  json record;
  long long end = 0;
};

long long Sum(const json& record, const char* key) {
  long long sum = 0;
  if (!record.contains("passes")) return 0;
  for (const json& pass : record["passes"]) {
    if (pass.contains(key) && pass[key].is_number_integer()) sum += pass[key].get<long long>();
  }
  return sum;
}

bool HasKey(const json& record, const char* key) {
  if (!record.contains("passes")) return false;
  for (const json& pass : record["passes"]) {
    if (pass.contains(key)) return true;
  }
  return false;
}

std::string Text(const json& record, const char* key) {
  return record.contains(key) && record[key].is_string() ? record[key].get<std::string>() : "";
}

std::string Column(const json& record, const char* key) {
  return HasKey(record, key) ? std::to_string(Sum(record, key)) : "-";
}

// The receipts (headers) or assets an export wrote.
std::string Exported(const json& record) {
  if (HasKey(record, "headers")) return std::to_string(Sum(record, "headers"));
  if (HasKey(record, "records")) return std::to_string(Sum(record, "records"));
  return "-";
}

std::string Refused(const json& record) {
  if (!HasKey(record, "refused") && !HasKey(record, "failed")) return "-";
  return std::to_string(Sum(record, "refused") + Sum(record, "failed"));
}

int StatusOf(const json& record) {
  return record.contains("status") && record["status"].is_number_integer()
             ? record["status"].get<int>()
             : -1;
}

// The first box and the notes of a failed call, in one line.
std::string Reason(const json& record) {
  std::string reason;
  for (const char* list : {"boxes", "notes"}) {
    if (!record.contains(list) || !record[list].is_array()) continue;
    for (const json& line : record[list]) {
      if (!line.is_string()) continue;
      if (!reason.empty()) reason += "; ";
      reason += (std::string(list) == "notes" ? "note: " : "") + line.get<std::string>();
    }
  }
  return reason.empty() ? "(no box or note)" : reason;
}

void PrintTable(const std::vector<Run>& runs, std::size_t last) {
  std::printf("%-25s  %-9s  %-4s  %6s  %7s  %7s  %7s  %8s  %9s\n", "ended", "plug-in", "call",
              "status", "added", "changed", "refused", "exported", "duration");
  const std::size_t first = runs.size() > last ? runs.size() - last : 0;
  for (std::size_t i = first; i < runs.size(); ++i) {
    const json& r = runs[i].record;
    const double seconds =
        r.contains("seconds") && r["seconds"].is_number() ? r["seconds"].get<double>() : 0.0;
    std::printf("%-25s  %-9s  %-4s  %6d  %7s  %7s  %7s  %8s  %7.1f s\n", Text(r, "end").c_str(),
                Text(r, "plugin").c_str(), Text(r, "call").c_str(), StatusOf(r),
                Column(r, "added").c_str(), Column(r, "changed").c_str(), Refused(r).c_str(),
                Exported(r).c_str(), seconds);
  }
}

}  // namespace

std::optional<long long> ParseDuration(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (end == text.c_str() || value < 0) return std::nullopt;
  const std::string unit(end);
  if (unit.empty() || unit == "s") return value;
  if (unit == "m") return value * 60;
  if (unit == "h") return value * 3600;
  if (unit == "d") return value * 86400;
  return std::nullopt;
}

std::optional<long long> ParseSince(const std::string& text, long long now) {
  if (const std::optional<long long> ago = ParseDuration(text)) return now - *ago;
  return ParseIsoTime(text);
}

int RunStatus(const StatusOptions& options, long long now) {
  std::string path = options.runs_file;
  if (path.empty()) {
    const char* named = std::getenv("PALVO_RUNS");
    path = named != nullptr && *named != '\0' ? named : kDefaultRunsFile;
  }
  std::string text;
  if (!ReadWholeFile(path, text)) {
    std::fprintf(stderr, "conduit: cannot read the runs file %s\n", path.c_str());
    return kStatusUnknown;
  }
  std::vector<Run> runs;
  std::size_t unreadable = 0;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    json record = json::parse(line, nullptr, false);
    const std::optional<long long> end =
        record.is_object() ? ParseIsoTime(Text(record, "end")) : std::nullopt;
    if (!end) {
      ++unreadable;
      continue;
    }
    if (options.since && *end < *options.since) continue;
    runs.push_back({std::move(record), *end});
  }
  if (unreadable > 0) {
    std::fprintf(stderr, "conduit: %zu lines of %s are no run record and were passed over\n",
                 unreadable, path.c_str());
  }

  if (options.json) {
    for (const Run& run : runs) std::printf("%s\n", run.record.dump().c_str());
  } else if (runs.empty()) {
    std::printf("no run recorded in %s\n", path.c_str());
  } else {
    PrintTable(runs, options.last);
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
      if (StatusOf(run->record) == 0) continue;
      std::printf("\nlast failure: %s %s %s returned %d: %s\n", Text(run->record, "end").c_str(),
                  Text(run->record, "plugin").c_str(), Text(run->record, "call").c_str(),
                  StatusOf(run->record), Reason(run->record).c_str());
      break;
    }
  }

  if (runs.empty()) return kStatusStaleOrNone;
  // The last call of each plug-in, Fore and Aft apart.
  std::map<std::pair<std::string, std::string>, const Run*> latest;
  for (const Run& run : runs) {
    latest[{Text(run.record, "plugin"), Text(run.record, "call")}] = &run;
  }
  bool stale = false;
  for (const auto& [key, run] : latest) {
    if (StatusOf(run->record) != 0) return kStatusLastFailed;
    if (options.max_age_seconds && now - run->end > *options.max_age_seconds) stale = true;
  }
  return stale ? kStatusStaleOrNone : kStatusHealthy;
}

}  // namespace palvo::host
