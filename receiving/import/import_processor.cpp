#include "receiving/import/import_processor.h"

#include <cerrno>

#include "core/report.h"

namespace palvo {

ImportProcessor::ImportProcessor() = default;

ImportProcessor::~ImportProcessor() = default;

Status ImportProcessor::LoadLayout() {
  palvo::LoadLayout(selector_, layout_);
  return status::kOk;
}

// A missing file is nothing to import. One that is there but cannot be
// opened must not pass for missing: its records would never be imported.
Status ImportProcessor::OpenImportFile() {
  open_error_ = import_file_.Open(import_file_path_);
  if (open_error_ != 0) {
    if (open_error_ != ENOENT) Report(ImportFileFailureText(import_file_path_, open_error_));
    return status::kOpenImportFile;
  }
  if (!file_opened_) {
    read_identity_ = import_file_.Identity();
  } else if (!(import_file_.Identity() == read_identity_)) {
    file_changed_ = true;
  }
  file_opened_ = true;
  return status::kOk;
}

Status ImportProcessor::CloseImportFile() {
  import_file_.Close();
  return status::kOk;
}

}  // namespace palvo
