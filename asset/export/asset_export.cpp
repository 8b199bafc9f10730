#include "asset/export/asset_export.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "asset/export/export_query.h"
#include "asset/export/export_record.h"
#include "asset/store/asset_step.h"
#include "asset/store/closed_at_end.h"
#include "core/absolute_path.h"
#include "core/datastore_config.h"
#include "core/format.h"
#include "core/platform/file_stream.h"
#include "core/report.h"
#include "core/run_record.h"

namespace palvo::asset {
namespace {

// Writes the text as a Windows text file does: every line feed becomes a
// carriage return and a line feed. As with fputs, a NUL byte ends the text.
bool PutText(const std::string& text, std::FILE* file) {
  std::string_view rest(text.c_str());
  for (;;) {
    const std::size_t end = rest.find('\n');
    const std::size_t length = end == std::string_view::npos ? rest.size() : end;
    if (std::fwrite(rest.data(), 1, length, file) != length) return false;
    if (end == std::string_view::npos) return true;
    if (std::fwrite("\r\n", 1, 2, file) != 2) return false;
    rest.remove_prefix(end + 1);
  }
}

}  // namespace

Status AssetExportProcessor::Export() {
  DataStoreConfig config(kAssetSettings);
  const std::string export_path = config.ForeAftExportFile;
  counts_ = Counts{};
  // However the export ends, it leaves nothing open behind it.
  struct ExportEnd {
    AssetExportProcessor& processor;
    ~ExportEnd() {
      processor.file_.reset();
      processor.database_.Close();
    }
  } export_end{*this};
  masterexport04dao query(database_);
  ClosedAtEnd query_closed(query);

  if (Status status = OpenDataStore(config, database_); status != status::kOk) return status;
  // Before the file is opened: opening empties it, and a setting that
  // cannot be used must leave the last export as it is.
  if (!config.OpenFileEncoding(encoding_)) return status::kOpenExportFile;
  if (Status status = OpenExportFile(export_path); status != status::kOk) return status;
  if (Status status = OpenAssetQuery(query); status != status::kOk) return status;
  while (!query.IsEOF()) {
    NoteUnreadDates(query);
    if (Status status = WriteAssetRecord(query); status != status::kOk) return status;
    if (Status status = AssetStep(sql_, status::kOpenQuery, [&] { query.MoveNext(); });
        status != status::kOk) {
      return status;
    }
  }
  if (Status status = CloseExportFile(); status != status::kOk) return status;
  if (Status status = CloseAssetQuery(query); status != status::kOk) return status;
  database_.Close();
  Note(Format("asset export to %s: %d records written, %d scanned, %d not scanned",
              export_path.c_str(), counts_.records, counts_.scanned, counts_.not_scanned));
  RecordPass("asset export", {{"records", counts_.records},
                              {"scanned", counts_.scanned},
                              {"not_scanned", counts_.not_scanned}});
  return status::kOk;
}

// A stored scan date that is no date and time is written as blanks; the
// export goes on.
void AssetExportProcessor::NoteUnreadDates(const masterexport04dao& row) const {
  for (const std::string& column : row.UnreadDates()) {
    Note("asset " + row.ID + ": " + column + " holds no date and time; its date is written blank");
  }
}

// A relative path would write into the working folder of the run: refused
// as the receiving plug-in refuses it, before the file is emptied.
Status AssetExportProcessor::OpenExportFile(const std::string& path) {
  path_ = path;
  if (const Status absolute =
          RequireAbsolutePath("ForeAftExportFile", path, status::kOpenExportFile);
      absolute != status::kOk) {
    return absolute;
  }
  file_.reset(OpenFile(path, "w"));
  if (!file_) {
    Note("the asset export file " + path + " cannot be opened: " + std::strerror(errno));
    return status::kOpenExportFile;
  }
  return status::kOk;
}

Status AssetExportProcessor::OpenAssetQuery(masterexport04dao& query) {
  sql_ = AssetExportQuery();
  return AssetStep(sql_, status::kOpenQuery, [&] { query.Open(sql_); });
}

// A text that the file's character set cannot write fails the record with
// a box, as a write the file refuses does.
Status AssetExportProcessor::WriteAssetRecord(const masterexport04dao& row) {
  if (UnwritableText refusal; !FormatAssetRecord(row, encoding_, record_, refusal)) {
    Report("Could not write asset export record of asset " + row.ID + ": " +
           UnwritableTextReason(refusal, encoding_));
    return status::kWriteExport;
  }
  if (!PutText(record_, file_.get())) {
    Note("the asset export file " + path_ + " cannot be written: " + std::strerror(errno));
    return status::kWriteExport;
  }
  ++counts_.records;
  ++(row.ScannedYN == "Y" ? counts_.scanned : counts_.not_scanned);
  return status::kOk;
}

// Buffered records reach the disk only here, so a full disk may show itself
// only at the close.
Status AssetExportProcessor::CloseExportFile() {
  std::FILE* file = file_.release();
  if (file == nullptr) return status::kOk;
  if (std::fclose(file) != 0) {
    Note("the asset export file " + path_ + " cannot be written: " + std::strerror(errno));
    return status::kWriteExport;
  }
  return status::kOk;
}

Status AssetExportProcessor::CloseAssetQuery(masterexport04dao& query) {
  return AssetStep(sql_, status::kCloseRecordset, [&] { query.Close(); });
}

}  // namespace palvo::asset
