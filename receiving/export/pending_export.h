#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The record of an export pass whose marking had an outcome that could not
// be read: where its records begin in the export file, how long they are,
// which file it was, and the headers they hold. Kept beside the export file
// as "<export file>.pending" until the next pass resolves it.
namespace palvo {

struct PendingExport {
  off_t offset = 0;
  off_t length = 0;
  dev_t device = 0;
  ino_t inode = 0;
  std::vector<std::int32_t> headers;

  static std::string PathFor(const std::string& export_path) { return export_path + ".pending"; }
  // Writes and syncs it; false when it cannot be kept.
  bool Save(const std::string& path) const;
  // Empty when there is none or it cannot be read whole.
  static std::optional<PendingExport> Load(const std::string& path);
};

}  // namespace palvo
