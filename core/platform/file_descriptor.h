#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Files held by descriptor, the same way on every system: bytes pass
// unchanged, the path is UTF-8, and the descriptor is not handed on to
// programs the process starts.
namespace palvo {

enum class OpenMode {
  kAppend,     // write only, every write at the end
  kReadWrite,  // read and write at any offset
};

// Opens `path`, creating it when missing. Returns the descriptor, or -1
// with errno set.
int OpenDescriptor(const std::string& path, OpenMode mode);
// A second descriptor of the same open file, or -1.
int DuplicateDescriptor(int fd);
bool IsRegularFile(int fd);
// Cuts the file back (or extends it) to `length` bytes.
bool TruncateFile(int fd, std::int64_t length);
// Hands what was written to the disk.
bool SyncFile(int fd);
// Reads up to `size` bytes at `offset`. Returns the count, 0 at the end, -1
// on failure.
long ReadAt(int fd, char* buffer, std::size_t size, std::int64_t offset);
// Writes `size` bytes at `offset`. Returns the count written, -1 on failure.
long WriteAt(int fd, const char* buffer, std::size_t size, std::int64_t offset);
// Writes at the descriptor's position (at the end for kAppend). Returns the
// count written, -1 on failure.
long WriteSome(int fd, const char* buffer, std::size_t size);

}  // namespace palvo
