#include "receiving/import/import_file_removal.h"

#include <unistd.h>

#include <cerrno>
#include <optional>

#include "core/report.h"

namespace palvo {

void RemoveImportFile(const std::string& path, const FileIdentity& read, bool changed) {
  std::optional<FileIdentity> now = IdentityAt(path);
  if (now && (changed || !(*now == read))) {
    Report("Import file " + path +
           " changed during the import; it was left in place and will be imported at the next "
           "synchronisation");
    return;
  }
  if (::unlink(path.c_str()) != 0) {
    const int error_number = errno;
    Report("Could not delete import file after processing. Errno = " +
           std::to_string(error_number));
  }
}

}  // namespace palvo
