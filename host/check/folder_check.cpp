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

// What a relative path in the setting means for the runs.
std::string RelativeProblem(const char* setting, const std::string& file) {
  return std::string(setting) + " \"" + file +
         "\" is not an absolute path: it names a file in whatever folder the conduit is started "
         "from; give the full path";
}

// A relative path the passes refuse: one FAILED line, and true.
bool RefusedAsRelative(const char* name, const char* setting, const std::string& file,
                       RelativePaths relative, int status, CheckList& list) {
  if (relative != RelativePaths::kRefused || IsAbsolutePath(file)) return false;
  list.Fail(name, std::string(setting) + " must be an absolute path, not \"" + file +
                      "\": the pass does nothing and returns " + std::to_string(status) +
                      "; give the full path");
  return true;
}

// The closing line of a folder that allows what the pass needs.
void FolderUsable(const char* name, const char* setting, const std::string& file,
                  const std::string& usable, CheckList& list) {
  if (IsAbsolutePath(file)) {
    list.Pass(name, usable);
  } else {
    list.Warn(name, usable + ", but " + RelativeProblem(setting, file));
  }
}

}  // namespace

void CheckImportFolder(const std::string& import_file, RelativePaths relative, CheckList& list) {
  const char* name = "import folder";
  if (import_file.empty()) {
    list.Pass(name, "ForeAftImportFile is empty: Fore has nothing to import");
    return;
  }
  if (RefusedAsRelative(name, "ForeAftImportFile", import_file, relative, -12, list)) return;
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
  FolderUsable(name, "ForeAftImportFile", import_file, folder + " is readable", list);
}

void CheckExportFolder(const std::string& export_file, RelativePaths relative, CheckList& list) {
  const char* name = "export folder";
  if (export_file.empty()) {
    list.Fail(name, "ForeAftExportFile is empty: Aft has nowhere to write; set it in the settings");
    return;
  }
  if (RefusedAsRelative(name, "ForeAftExportFile", export_file, relative, -14, list)) return;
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
  FolderUsable(name, "ForeAftExportFile", export_file, folder + " is writable", list);
}

}  // namespace palvo::host
