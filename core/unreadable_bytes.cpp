#include "core/unreadable_bytes.h"

#include "core/format.h"

namespace palvo {
namespace {

std::string HexByte(char byte) {
  return Format("0x%02X", static_cast<unsigned>(static_cast<unsigned char>(byte)));
}

}  // namespace

std::string UnreadableBytesReason(std::string_view line, const Conversion& conversion,
                                  const FileEncoding& encoding) {
  const std::size_t at = conversion.bad_offset < line.size() ? conversion.bad_offset : 0;
  if (line.empty()) return "the line cannot be read as " + encoding.Name();
  if (!conversion.one_way)
    return "byte " + HexByte(line[at]) + " cannot be read as " + encoding.Name();
  const std::string_view character =
      line.substr(at, conversion.bad_length > 0 ? conversion.bad_length : 1);
  std::string bytes;
  for (char byte : character) bytes += (bytes.empty() ? "" : " ") + HexByte(byte);
  return (character.size() == 1 ? "byte " : "bytes ") + bytes + " read as a character that " +
         encoding.Name() + " writes back otherwise";
}

}  // namespace palvo
