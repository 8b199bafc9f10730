#pragma once

#include <cstddef>
#include <string>

#include "core/file_encoding.h"

// A stored text that the export file's character set cannot write, and the
// words that name it in a box.
namespace palvo {

struct UnwritableText {
  std::string field;       // the column it stands in, e.g. "Descr"
  std::string text;        // as stored (UTF-8)
  std::size_t offset = 0;  // of the character refused, from 0
};

// Converts `text` (UTF-8) into file bytes in place. False, with `refusal`
// naming `field`, the stored text and where it stops, when it does not
// convert; `text` is then unchanged.
bool ToFileBytes(FileEncoding& encoding, const char* field, std::string& text,
                 UnwritableText& refusal);

// `the character "Ω" in Descr (byte 4) has no form in windows-1252`; the
// byte is counted from 1. A text that is not UTF-8 there names its byte:
// `the byte 0xC3 in Descr (byte 4) ...`.
std::string UnwritableTextReason(const UnwritableText& refusal, const FileEncoding& encoding);

}  // namespace palvo
