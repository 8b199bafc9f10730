#include "asset/export/asset_export.h"

#include <cstdio>

#include "asset/export/export_query.h"
#include "asset/export/export_record.h"
#include "asset/store/asset_store.h"
#include "core/datastore_config.h"

namespace palvo::asset {
namespace {

// Writes the text as a Windows text file does: every line feed becomes a
// carriage return and a line feed.
bool PutText(const std::string& text, std::FILE* file) {
  std::string translated;
  translated.reserve(text.size() + 1);
  for (char c : text) {
    if (c == '\n') translated.push_back('\r');
    translated.push_back(c);
  }
  return std::fputs(translated.c_str(), file) != EOF;
}

}  // namespace

Status AssetExportProcessor::Export() {
  DataStoreConfig config(kAssetSettings);
  const std::string export_path = config.ForeAftExportFile;
  masterexport04dao query(database_);
  struct ExportEnd {
    AssetExportProcessor& processor;
    masterexport04dao& query;
    ~ExportEnd() {
      processor.file_.reset();
      try {
        if (query.IsOpen()) query.Close();
      } catch (...) {
      }
      processor.database_.Close();
    }
  } export_end{*this, query};

  if (Status status = OpenDataStore(config, database_); status != status::kOk) return status;
  if (Status status = OpenExportFile(export_path); status != status::kOk) return status;
  if (Status status = OpenAssetQuery(query); status != status::kOk) return status;
  while (!query.IsEOF()) {
    if (Status status = WriteAssetRecord(query); status != status::kOk) return status;
    try {
      query.MoveNext();
    } catch (const SqliteError& error) {
      ReportDaoFailure(sql_, error);
      return status::kOpenQuery;
    }
  }
  if (Status status = CloseExportFile(); status != status::kOk) return status;
  if (Status status = CloseAssetQuery(query); status != status::kOk) return status;
  database_.Close();
  return status::kOk;
}

Status AssetExportProcessor::OpenExportFile(const std::string& path) {
  file_.reset(std::fopen(path.c_str(), "w"));
  return file_ ? status::kOk : status::kOpenExportFile;
}

Status AssetExportProcessor::OpenAssetQuery(masterexport04dao& query) {
  sql_ = AssetExportQuery();
  try {
    query.Open(sql_);
  } catch (const SqliteError& error) {
    ReportDaoFailure(sql_, error);
    return status::kOpenQuery;
  }
  return status::kOk;
}

Status AssetExportProcessor::WriteAssetRecord(const masterexport04dao& row) {
  return PutText(FormatAssetRecord(row), file_.get()) ? status::kOk : status::kWriteExport;
}

// Buffered records reach the disk only here, so a full disk may show itself
// only at the close.
Status AssetExportProcessor::CloseExportFile() {
  std::FILE* file = file_.release();
  if (file == nullptr) return status::kOk;
  return std::fclose(file) == 0 ? status::kOk : status::kWriteExport;
}

Status AssetExportProcessor::CloseAssetQuery(masterexport04dao& query) {
  try {
    query.Close();
  } catch (const SqliteError& error) {
    ReportDaoFailure(sql_, error);
    return status::kCloseRecordset;
  }
  return status::kOk;
}

}  // namespace palvo::asset
