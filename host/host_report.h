#pragma once

#include <string>

// The conduit's own lines: its errors on standard error, and, when
// PALVO_REPORT names a report file, its start, outcome and error lines in
// that file too (module "conduit"), beside the plug-ins' lines.
namespace palvo::host {

// Appends one line to the report file when one is named; otherwise nothing.
void RecordLine(const std::string& text);

// Writes "conduit: TEXT" on standard error and records TEXT.
void ShowError(const std::string& text);

}  // namespace palvo::host
