#pragma once

#include <string>

#include "receiving/import/file_identity.h"

namespace palvo {

// Removes the import file the passes read. A file that the business system
// dropped at the same path meanwhile (`changed`, or another identity than
// `read`), or that the first pass did not find, waits for the next import;
// both that and a failed removal are reported.
void RemoveImportFile(const std::string& path, const FileIdentity& read, bool changed);

}  // namespace palvo
