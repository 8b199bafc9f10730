#pragma once

#include <cstdio>
#include <string>

// Opening files the same way on every system: bytes pass unchanged (no
// line-end or end-of-file translation), the path is UTF-8, and the file is
// not handed on to programs the process starts.
namespace palvo {

// `mode` is fopen's ("r", "w", "a", "r+" ...), without "b". Returns nullptr
// with errno set on failure.
std::FILE* OpenFile(const std::string& path, const char* mode);

// Removes the file at `path`. Returns 0 or the errno of the failure.
int RemoveFile(const std::string& path);

// The whole content of the file at `path`; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& content);

// Renames the file at `from` to `to`, replacing a file there. True when done.
bool RenameFile(const std::string& from, const std::string& to);

}  // namespace palvo
