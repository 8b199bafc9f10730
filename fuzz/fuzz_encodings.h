#pragma once

#include <cstdint>

#include "core/file_encoding.h"

// The character sets the targets read and write files in, each opened once.
// A target's input begins with one byte that picks one of them, so that a
// seed stays readable: '0' UTF-8, '1' windows-1252, '2' ISO-8859-15,
// '3' CP850, '4' CP932, '5' GB18030 (any other byte: its value modulo 6).
namespace palvo::fuzz {

struct FuzzEncoding {
  const char* name;
  bool multibyte;  // a character may take several bytes of the file
  FileEncoding* encoding;
};

FuzzEncoding PickEncoding(std::uint8_t selector);

}  // namespace palvo::fuzz
