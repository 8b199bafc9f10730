#include <cerrno>

#include "core/datastore_config.h"
#include "receiving/import/import_processor.h"
#include "receiving/store/receiving_session.h"

namespace palvo {

Status ImportProcessor::Process(ImportTable selector) {
  selector_ = selector;
  const bool first_pass = !first_pass_done_;
  first_pass_done_ = true;
  records_ = std::make_unique<ImportRecords>(database_);
  LoadLayout();
  bool completed = false;
  Status result = status::kOk;
  {
    DataStoreConfig config(kReceivingSettings);
    import_file_path_ = config.ForeAftImportFile;
    result = RunPass(config, completed);
  }
  ReleasePass();
  // A file that only appeared after the first pass has records of kinds
  // that were never applied: it must not be deleted.
  if (first_pass && !file_opened_) file_changed_ = true;
  // The file goes only after all five passes have read it to its end.
  if (completed && selector == eTabCustomerItem) DeleteImportFile();
  return result;
}

// Reads the whole file, applying the records of the pass's kind. `completed`
// tells whether the file was read to its end.
Status ImportProcessor::RunPass(const DataStoreConfig& config, bool& completed) {
  if (OpenImportFile() != status::kOk) {
    return open_error_ == ENOENT ? status::kOk : status::kOpenImportFile;
  }
  Status result = OpenReceivingSession(database_, ConnectForm::kImport, config);
  if (result != status::kOk) return result;

  for (result = ReadImportLine(); result == status::kOk; result = ReadImportLine()) {
    if (!record_ready_) continue;
    Status applied = ApplyLine();
    if (applied != status::kOk) return applied;
  }
  if (result != status::kEndOfImportFile) return result;

  CloseImportFile();
  database_.Close();
  completed = true;
  return status::kOk;
}

void ImportProcessor::ReleasePass() {
  CloseImportFile();
  records_.reset();
  database_.Close();
}

}  // namespace palvo
