#pragma once

#include <sys/types.h>

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

// Read-only access to one key of a settings file written in the export
// format of the Windows registry editor:
//
//   Windows Registry Editor Version 5.00        (or REGEDIT4)
//
//   ; a comment
//   [HKEY_LOCAL_MACHINE\Software\Tarnell, Inc.\Palvo\DataStore]
//   "DBType"="MySQL"
//   "Path"="C:\\Palvo\\asset.db"
//
// The file may be UTF-8 (with or without a byte-order mark) or UTF-16LE with
// a byte-order mark, with CRLF or LF line ends; values are handed out as
// UTF-8. String values use \\ and \" as their only escapes. Values of any
// other type (dword:, hex:, hex(2): ..., with their continuation lines) and
// deleted values ("Name"=-) read as not present, as do lines that are not in
// the format. Sections of the same key are merged, later values winning; a
// deleted key ([-HKEY_...]) removes it and the keys below it. Key and value
// names compare without regard to ASCII letter case; values are kept exactly.
//
// Error codes are errno values:
//   0       success
//   ENOENT  (2)  the file does not exist, the key has no section, or the
//                value is not present as a string
//   ERANGE  (34) the value does not fit the caller's buffer: its length in
//                UTF-8 bytes plus the terminating zero exceeds the buffer
//                size (255 bytes fit a 256-byte buffer, 256 do not)
//   EINVAL  (22) the file is not in the format: its first line is neither
//                header, or its text cannot be decoded (invalid UTF-8 or
//                UTF-16, or a zero character)
//   other        the errno of a file that cannot be read for another reason
//                (EACCES, EISDIR, ...)
namespace palvo {

class RegistryKey {
 public:
  // Reads the settings file `file` afresh and keeps the values of the key
  // `key_path`, e.g. "HKEY_LOCAL_MACHINE\Software\Tarnell, Inc.\Palvo\DataStore".
  // Returns 0, ENOENT, EINVAL or the errno of the failed read.
  int Open(const std::string& file, std::string_view key_path);

  // Copies the string value `name` into `out` when it fits a buffer of
  // `buffer_size` bytes. Returns 0, ENOENT or ERANGE; `out` is left as it
  // was unless 0 is returned.
  int QueryString(std::string_view name, std::size_t buffer_size, std::string& out) const;

  // Permission bits of the file the key was read from.
  mode_t FileMode() const { return file_mode_; }

 private:
  // Lower-case value name -> value.
  std::map<std::string, std::string> values_;
  mode_t file_mode_ = 0;
};

}  // namespace palvo
