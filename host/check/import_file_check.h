#pragma once

#include <string>

#include "core/file_encoding.h"
#include "host/check/check_list.h"

// The import file waiting for the next Fore, when there is one: its first
// lines must be text in the character set ForeAftFileEncoding names.
namespace palvo::host {

// Reads the start of `import_file` (never changing it) and warns at the
// first line that is not valid in `encoding`. No line when there is no file
// or it cannot be read (the folder check says why).
void CheckImportFileEncoding(const std::string& import_file, FileEncoding& encoding,
                             CheckList& list);

}  // namespace palvo::host
