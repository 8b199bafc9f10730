#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <utility>

#include "core/report.h"
#include "receiving/import/import_processor.h"

namespace palvo {

// Only the file that every pass read is removed: a file that the business
// system dropped at the same path meanwhile, or that the first pass did not
// find, waits for the next import.
Status ImportProcessor::DeleteImportFile() {
  if (!file_opened_) return status::kOk;
  file_opened_ = false;
  const bool changed = std::exchange(file_changed_, false);
  std::optional<FileIdentity> now = IdentityAt(import_file_path_);
  if (now && (changed || !(*now == read_identity_))) {
    Report("Import file " + import_file_path_ +
           " changed during the import; it was left in place and will be imported at the next "
           "synchronisation");
    return status::kOk;
  }
  if (::unlink(import_file_path_.c_str()) != 0) {
    const int error_number = errno;
    Report("Could not delete import file after processing. Errno = " +
           std::to_string(error_number));
  }
  return status::kOk;
}

}  // namespace palvo
