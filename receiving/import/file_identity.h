#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <optional>
#include <string>

namespace palvo {

// What tells one file from another at the same path: a file that was
// replaced or rewritten differs in one of these.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
};
bool operator==(const FileIdentity& a, const FileIdentity& b);
// The identity of the file now at `path`; nullopt when there is none.
std::optional<FileIdentity> IdentityAt(const std::string& path);
// The identity of an open file; all zero when it cannot be had.
FileIdentity IdentityOf(std::FILE* file);

}  // namespace palvo
