#pragma once

#include <string>

#include "host/check/check_list.h"

// The folders of the import and export files, checked with the conduit's
// own permissions (the plug-ins run in its process).
namespace palvo::host {

// A path that is not absolute fails: the passes of both plug-ins refuse it
// before they open the file (Fore -12, Aft -14).
void CheckImportFolder(const std::string& import_file, CheckList& list);
void CheckExportFolder(const std::string& export_file, CheckList& list);

}  // namespace palvo::host
