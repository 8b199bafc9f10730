#include "host/check/folder_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace palvo::host {
namespace {

std::string FolderOf(const std::string& file) {
  std::string folder = std::filesystem::path(file).parent_path().string();
  return folder.empty() ? "." : folder;
}

// Empty when `folder` is a folder that allows `mode`; else why not.
std::string FolderProblem(const std::string& folder, int mode) {
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0) return std::strerror(errno);
  if (!S_ISDIR(info.st_mode)) return "not a folder";
  if (access(folder.c_str(), mode) != 0) return std::strerror(errno);
  return "";
}

}  // namespace

void CheckImportFolder(const std::string& import_file, CheckList& list) {
  const char* name = "import folder";
  if (import_file.empty()) {
    list.Pass(name, "ForeAftImportFile is empty: Fore has nothing to import");
    return;
  }
  const std::string folder = FolderOf(import_file);
  if (std::string problem = FolderProblem(folder, R_OK | X_OK); !problem.empty()) {
    list.Fail(name, folder + " cannot be read (" + problem +
                        "); create it or give the conduit's user read access, or correct "
                        "ForeAftImportFile");
    return;
  }
  if (access(import_file.c_str(), F_OK) == 0 && access(import_file.c_str(), R_OK) != 0) {
    list.Fail(name, import_file + " cannot be read (" + std::strerror(errno) +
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
  const std::string folder = FolderOf(export_file);
  if (std::string problem = FolderProblem(folder, W_OK | X_OK); !problem.empty()) {
    list.Fail(name, folder + " is not writable (" + problem +
                        "); create it or give the conduit's user write access, or correct "
                        "ForeAftExportFile");
    return;
  }
  if (access(export_file.c_str(), F_OK) == 0 && access(export_file.c_str(), W_OK) != 0) {
    list.Fail(name, export_file + " is not writable (" + std::strerror(errno) +
                        "); give the conduit's user write access");
    return;
  }
  list.Pass(name, folder + " is writable");
}

}  // namespace palvo::host
