#include "asset/import/asset_import.h"

#include <cerrno>
#include <chrono>
#include <cstring>

#include "asset/store/asset_store.h"
#include "core/absolute_path.h"
#include "core/datastore_config.h"
#include "core/format.h"
#include "core/import_summary.h"
#include "core/platform/file_identity.h"
#include "core/platform/file_stream.h"
#include "core/report.h"
#include "core/run_record.h"
#include "core/text.h"
#include "core/unreadable_bytes.h"

namespace palvo::asset {

Status AssetImportProcessor::Process(AssetImportTable table) {
  const auto start = std::chrono::steady_clock::now();
  table_ = table;
  LoadLayout();
  previous_location_ = -1;
  previous_department_ = -1;
  counts_ = ImportCounts{};

  DataStoreConfig config(kAssetSettings);
  import_path_ = config.ForeAftImportFile;
  config_.emplace(database_);
  identity_.emplace(database_);
  master_.emplace(database_);
  struct PassEnd {
    AssetImportProcessor& processor;
    ~PassEnd() { processor.EndPass(); }
  } pass_end{*this};

  if (Status status = OpenDataStore(config, database_); status != status::kOk) return status;
  if (Status status = OpenImportFile(import_path_); status != status::kOk) return status;
  if (!config.OpenFileEncoding(encoding_)) return status::kOpenImportFile;
  if (Status status = ReadImportLine(); status != status::kOk) return status;
  do {
    if (IsNewKey()) {
      if (Status status = ApplyLine(); status != status::kOk) {
        KeepGroupWritten();
        return status;
      }
    } else {
      ++counts_.skipped;  // the location or department of the line before
    }
    if (group_ && group_clock_.IsOld()) {
      if (Status status = CommitGroupNow(); status != status::kOk) return status;
    }
  } while (ReadImportLine() == status::kOk);
  if (Status status = CommitGroupNow(); status != status::kOk) return status;
  CloseImportFile();
  database_.Close();
  NoteSummary(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  return status::kOk;
}

void AssetImportProcessor::NoteSummary(double seconds) const {
  static constexpr const char* kKinds[] = {"location", "department", "asset"};
  const char* kind = kKinds[table_ - 1];
  if (const std::string more = MoreShortLinesNote(kind, import_path_, counts_); !more.empty()) {
    Note(more);
  }
  Note(ImportSummaryNote(kind, import_path_, counts_, seconds, true));
  RecordPass(kind, ImportRunCounts(counts_));
}

// Whatever way a pass ends, it leaves nothing open behind it.
void AssetImportProcessor::EndPass() noexcept {
  group_.reset();
  progress_.reset();
  file_.reset();
  master_.reset();
  identity_.reset();
  config_.reset();
  database_.Close();
}

void AssetImportProcessor::LoadLayout() { layout_ = LayoutFor(table_); }

// A relative path would read whatever file the working folder of the run
// holds under that name: refused as the receiving plug-in refuses it.
Status AssetImportProcessor::OpenImportFile(const std::string& path) {
  file_.reset();
  line_number_ = 0;
  line_offset_ = 0;
  line_cut_ = false;
  if (const Status absolute =
          RequireAbsolutePath("ForeAftImportFile", path, status::kOpenImportFile);
      absolute != status::kOk) {
    return absolute;
  }
  file_.reset(OpenFile(path, "r"));
  if (!file_) {
    Note("the asset import file " + path + " cannot be opened: " + std::strerror(errno));
    return status::kOpenImportFile;
  }
  static constexpr const char* kPasses[] = {"locations", "departments", "assets"};
  const std::optional<FileIdentity> identity = IdentityAt(path);
  bytes_read_ = 0;
  progress_.emplace(Format("assetlink %s import", kPasses[table_ - 1]),
                    identity ? identity->size : 0);
  return status::kOk;
}

// A line whose text does not convert, and a last line cut off before the
// fields of the pass, are noted and passed over, so they neither write nor
// count as the previous location or department.
Status AssetImportProcessor::ReadImportLine() {
  for (;;) {
    const std::size_t previous_length = raw_line_.size();
    const bool continues = line_cut_;
    bool unended = false;
    if (!file_ || !ReadTextLine(file_.get(), raw_line_, &encoding_, &line_cut_, &unended)) {
      return status::kEndOfImportFile;
    }
    if (continues) {
      line_offset_ += previous_length;
    } else {
      ++line_number_;
      line_offset_ = 0;
    }
    ++counts_.read;
    bytes_read_ += static_cast<std::int64_t>(raw_line_.size()) + 1;
    if (progress_) progress_->Update(bytes_read_, line_number_);
    NoteNotUtf8();
    const int missing = FirstMissingField(raw_line_, layout_);
    if (missing >= 0 && unended) {
      ++counts_.refused;
      NoteLine(
          Format("refused: the last line has no line end and ends before %s (column %d), "
                 "as a file cut off while it was written; it is not imported",
                 FieldName(missing), layout_[static_cast<std::size_t>(missing)].start + 1));
      continue;
    }
    Conversion conversion;
    line_ = ExtractFields(raw_line_, layout_, encoding_, conversion);
    if (!conversion.ok) {
      ++counts_.refused;
      NoteUnreadBytes(conversion);
      continue;
    }
    // A line shorter than its fields is imported with them empty or 0, as
    // a line of blanks would be; the first few are noted.
    if (missing >= 0 && ++counts_.short_lines <= kShortLinesNoted) {
      NoteLine(
          Format("short: the line ends before %s (column %d); the fields it does not reach "
                 "read as empty or 0",
                 FieldName(missing), layout_[static_cast<std::size_t>(missing)].start + 1));
    }
    return status::kOk;
  }
}

void AssetImportProcessor::NoteLine(const std::string& what) const {
  Note(Format("asset import file %s, line %zu: %s", import_path_.c_str(), line_number_,
              what.c_str()));
}

// Once a run: a file read as UTF-8 that holds bytes which are not is
// stored as it is, but it is likely in another character set.
void AssetImportProcessor::NoteNotUtf8() {
  if (not_utf8_noted_ || !encoding_.IsUtf8()) return;
  const std::size_t bad = InvalidUtf8Offset(raw_line_);
  if (bad == std::string::npos) return;
  not_utf8_noted_ = true;
  NoteLine(NotUtf8Hint(line_offset_ + bad + 1));
}

void AssetImportProcessor::NoteUnreadBytes(const Conversion& conversion) const {
  Note(Format("asset import file %s, line %zu, column %zu: %s; the line is not imported",
              import_path_.c_str(), line_number_, line_offset_ + conversion.bad_offset + 1,
              UnreadableBytesReason(raw_line_, conversion, encoding_).c_str()));
}

Status AssetImportProcessor::CloseImportFile() {
  file_.reset();
  return status::kOk;
}

bool AssetImportProcessor::IsNewKey() const {
  switch (table_) {
    case eTabLocation:
      return line_.location_number != previous_location_;
    case eDepartment:
      return line_.dept_number != previous_department_;
    case eTabMaster:
      return true;
  }
  return true;
}

Status AssetImportProcessor::ApplyLine() {
  switch (table_) {
    case eTabLocation:
      previous_location_ = line_.location_number;
      return UpdateConfigElement(257, line_.location_number, line_.location_descr);
    case eDepartment:
      previous_department_ = line_.dept_number;
      return UpdateConfigElement(258, line_.dept_number, line_.dept_descr);
    case eTabMaster: {
      // A write the store refuses ends the pass: the rows after it would
      // meet the same store, and what was not committed is redone next run.
      // Any other failed asset is reported by its boxes; the pass goes on.
      Status status = UpdateAsset();
      if (status == status::kSaveRow) return status;
      if (status != status::kOk) ++counts_.refused;
      return status::kOk;
    }
  }
  return status::kOk;
}

Status RunAssetImport(AssetImportProcessor& processor) {
  struct Pass {
    AssetImportTable table;
    const char* failure;
  };
  static constexpr Pass kPasses[] = {
      {eTabLocation, "Caught Error from import->Process(eTabLocation)"},
      {eDepartment, "Caught Error from import->Process(eDepartment)"},
      {eTabMaster, "Caught Error from import->Process(eTabMaster)"},
  };
  for (const Pass& pass : kPasses) {
    if (Status status = processor.Process(pass.table); status != status::kOk) {
      Report(pass.failure);
      return status;
    }
  }
  return status::kOk;
}

}  // namespace palvo::asset
