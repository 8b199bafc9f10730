#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The record of an export pass whose marking had an outcome that could not
// be read: where its records begin in the export file, how long they are,
// which file it was, and the headers they hold. Kept beside the export file
// as "<export file>.pending" until the next pass marks those headers.
namespace palvo {

struct PendingExport {
  std::int64_t offset = 0;
  std::int64_t length = 0;
  // The file's volume and number (on Linux its device and inode).
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::vector<std::int32_t> headers;

  static std::string PathFor(const std::string& export_path) { return export_path + ".pending"; }
  // Where a record that cannot be right is kept for the operator.
  static std::string AsidePathFor(const std::string& export_path) {
    return PathFor(export_path) + ".unreadable";
  }
  // Writes and syncs it; false when it cannot be kept.
  bool Save(const std::string& path) const;
  // Empty when there is none, it cannot be read whole, or a value cannot be
  // right (a negative or overflowing place in the file, no headers, a key
  // that no row can have).
  static std::optional<PendingExport> Load(const std::string& path);
};

}  // namespace palvo
