#pragma once

#include <string>
#include <string_view>

#include "core/file_encoding.h"

// The words that name the bytes of an import line that do not read in the
// file's character set.
namespace palvo {

// `byte 0x81 cannot be read as windows-1252`, or, for bytes that read as a
// character the set writes back as other bytes, `bytes 0xED 0x40 read as a
// character that CP932 writes back otherwise`. `conversion` is the failed
// conversion of `line`, its offset counted in the line.
std::string UnreadableBytesReason(std::string_view line, const Conversion& conversion,
                                  const FileEncoding& encoding);

}  // namespace palvo
