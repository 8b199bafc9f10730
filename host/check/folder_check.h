#pragma once

#include <string>

#include "host/check/check_list.h"

// The folders of the import and export files, checked with the conduit's
// own permissions (the plug-ins run in its process).
namespace palvo::host {

void CheckImportFolder(const std::string& import_file, CheckList& list);
void CheckExportFolder(const std::string& export_file, CheckList& list);

}  // namespace palvo::host
