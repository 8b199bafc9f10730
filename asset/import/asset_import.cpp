#include "asset/import/asset_import.h"

#include <chrono>

#include "asset/store/asset_store.h"
#include "core/datastore_config.h"
#include "core/format.h"
#include "core/platform/file_identity.h"
#include "core/platform/file_stream.h"
#include "core/report.h"
#include "core/run_record.h"

namespace palvo::asset {

Status AssetImportProcessor::Process(AssetImportTable table) {
  const auto start = std::chrono::steady_clock::now();
  table_ = table;
  LoadLayout();
  previous_location_ = -1;
  previous_department_ = -1;
  counts_ = Counts{};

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
  static constexpr const char* kKinds[] = {"locations", "departments", "assets"};
  Note(
      Format("asset import of %s: %d lines read, %d added, %d changed, %d up to date, %d failed "
             "in %.1f s",
             kKinds[table_ - 1], counts_.lines, counts_.added, counts_.changed, counts_.up_to_date,
             counts_.failed, seconds));
  RecordPass(kKinds[table_ - 1], {{"read", counts_.lines},
                                  {"added", counts_.added},
                                  {"changed", counts_.changed},
                                  {"up_to_date", counts_.up_to_date},
                                  {"failed", counts_.failed}});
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

Status AssetImportProcessor::OpenImportFile(const std::string& path) {
  file_.reset(OpenFile(path, "r"));
  line_number_ = 0;
  line_offset_ = 0;
  line_cut_ = false;
  if (!file_) return status::kOpenImportFile;
  static constexpr const char* kPasses[] = {"locations", "departments", "assets"};
  const std::optional<FileIdentity> identity = IdentityAt(path);
  bytes_read_ = 0;
  progress_.emplace(Format("assetlink %s import", kPasses[table_ - 1]),
                    identity ? identity->size : 0);
  return status::kOk;
}

// A line whose text does not convert is noted and passed over, so it
// neither writes nor counts as the previous location or department.
Status AssetImportProcessor::ReadImportLine() {
  for (;;) {
    const std::size_t previous_length = raw_line_.size();
    const bool continues = line_cut_;
    if (!file_ || !ReadTextLine(file_.get(), raw_line_, &encoding_, &line_cut_)) {
      return status::kEndOfImportFile;
    }
    if (continues) {
      line_offset_ += previous_length;
    } else {
      ++line_number_;
      line_offset_ = 0;
    }
    ++counts_.lines;
    bytes_read_ += static_cast<std::int64_t>(raw_line_.size()) + 1;
    if (progress_) progress_->Update(bytes_read_, line_number_);
    Conversion conversion;
    line_ = ExtractFields(raw_line_, layout_, encoding_, conversion);
    if (conversion.ok) return status::kOk;
    ++counts_.failed;
    NoteUnreadByte(conversion.bad_offset);
  }
}

void AssetImportProcessor::NoteUnreadByte(std::size_t offset) const {
  Note(Format(
      "asset import file %s, line %zu, column %zu: byte 0x%02X cannot be read as %s; the line is "
      "not imported",
      import_path_.c_str(), line_number_, line_offset_ + offset + 1,
      static_cast<unsigned>(static_cast<unsigned char>(raw_line_[offset])),
      encoding_.Name().c_str()));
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
      if (status != status::kOk) ++counts_.failed;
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
