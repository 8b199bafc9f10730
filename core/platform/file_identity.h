#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

// What tells one file from another at the same path: a file that was
// replaced or rewritten differs in one of these. Files get their numbers
// from the system (device and inode here, volume serial and file index on
// Windows, where an index can come back for a new file, hence size and time).
namespace palvo {

struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  std::int64_t size = 0;
  std::int64_t modified = 0;  // the last write, in the system's own units
};
bool operator==(const FileIdentity& a, const FileIdentity& b);
// True when both name the same file, whatever its size and time.
bool SameFile(const FileIdentity& a, const FileIdentity& b);

// The identity of the file now at `path`; nullopt when there is none.
std::optional<FileIdentity> IdentityAt(const std::string& path);
// The identity of an open file; all zero when it cannot be had.
FileIdentity IdentityOf(std::FILE* file);
std::optional<FileIdentity> IdentityOfDescriptor(int fd);

}  // namespace palvo
