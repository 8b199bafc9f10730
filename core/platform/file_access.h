#pragma once

#include <string>

// Whether this process may use a file or a folder, asked the same way on
// every system; the path is UTF-8.
namespace palvo {

enum class Access { kRead, kWrite };

// 0 when `file` exists and may be read (or written), else the errno of the
// refusal: ENOENT when nothing is there.
int FileAccessError(const std::string& file, Access access);

// 0 when `folder` is a folder whose entries may be read (or in which files
// may be made), ENOTDIR when it is something else, else the errno.
int FolderAccessError(const std::string& folder, Access access);

}  // namespace palvo
