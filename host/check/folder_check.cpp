#include "host/check/folder_check.h"

#include <cerrno>
#include <cstring>

#include "core/platform/file_access.h"
#include "core/platform/path_form.h"
#include "core/utf8_path.h"

namespace palvo::host {
namespace {

std::string FolderOf(const std::string& file) {
  std::string folder = Utf8FromPath(PathFromUtf8(file).parent_path());
  return folder.empty() ? "." : folder;
}

// Empty when `folder` is a folder that allows `access`; else why not.
std::string FolderProblem(const std::string& folder, Access access) {
  const int error = FolderAccessError(folder, access);
  if (error == ENOTDIR) return "not a folder";
  return error == 0 ? "" : std::strerror(error);
}

// A relative path, which the passes refuse: one FAILED line, and true.
bool RefusedAsRelative(const char* name, const char* setting, const std::string& file, int status,
                       CheckList& list) {
  if (IsAbsolutePath(file)) return false;
  list.Fail(name, std::string(setting) + " must be an absolute path, not \"" + file +
                      "\": the pass does nothing and returns " + std::to_string(status) +
                      "; give the full path");
  return true;
}

}  // namespace

void CheckImportFolder(const std::string& import_file, CheckList& list) {
  const char* name = "import folder";
  if (import_file.empty()) {
    list.Pass(name, "ForeAftImportFile is empty: Fore has nothing to import");
    return;
  }
  if (RefusedAsRelative(name, "ForeAftImportFile", import_file, -12, list)) return;
  const std::string folder = FolderOf(import_file);
  if (std::string problem = FolderProblem(folder, Access::kRead); !problem.empty()) {
    list.Fail(name, folder + " cannot be read (" + problem +
                        "); create it or give the conduit's user read access, or correct "
                        "ForeAftImportFile");
    return;
  }
  if (const int error = FileAccessError(import_file, Access::kRead);
      error != 0 && error != ENOENT) {
    list.Fail(name, import_file + " cannot be read (" + std::strerror(error) +
                        "); give the conduit's user read access");
    return;
  }
  list.Pass(name, folder + " is readable");
}

void CheckExportFolder(const std::string& export_file, CheckList& list) {
  const char* name = "export folder";
  if (export_file.empty()) {
    list.Fail(name, "ForeAftExportFile is empty: Aft has nowhere to write; set it in the settings");
    return;
  }
  if (RefusedAsRelative(name, "ForeAftExportFile", export_file, -14, list)) return;
  const std::string folder = FolderOf(export_file);
  if (std::string problem = FolderProblem(folder, Access::kWrite); !problem.empty()) {
    list.Fail(name, folder + " is not writable (" + problem +
                        "); create it or give the conduit's user write access, or correct "
                        "ForeAftExportFile");
    return;
  }
  if (const int error = FileAccessError(export_file, Access::kWrite);
      error != 0 && error != ENOENT) {
    list.Fail(name, export_file + " is not writable (" + std::strerror(error) +
                        "); give the conduit's user write access");
    return;
  }
  list.Pass(name, folder + " is writable");
}

}  // namespace palvo::host
