#pragma once

// The text of conduit --help, and the version conduit --version shows.
namespace palvo::host {

extern const char* const kHelpText;
extern const char* const kVersion;

}  // namespace palvo::host
