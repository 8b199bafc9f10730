#pragma once

#include <string>

#include "host/check/check_list.h"

// The folders of the import and export files, checked with the conduit's
// own permissions (the plug-ins run in its process).
namespace palvo::host {

// How the plug-in's passes take a path that is not absolute: the receiving
// plug-in refuses it before it touches anything (Fore -12, Aft -14), the
// asset plug-in takes it from the folder the conduit is started in.
enum class RelativePaths { kRefused, kFromWorkingFolder };

void CheckImportFolder(const std::string& import_file, RelativePaths relative, CheckList& list);
void CheckExportFolder(const std::string& export_file, RelativePaths relative, CheckList& list);

}  // namespace palvo::host
