#include "core/unwritable_text.h"

#include "core/format.h"
#include "core/text.h"

namespace palvo {
namespace {

// The length of the UTF-8 character whose lead byte this is; 0 for a byte
// that starts none.
std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

bool ToFileBytes(FileEncoding& encoding, const char* field, std::string& text,
                 UnwritableText& refusal) {
  const Conversion conversion = encoding.FromUtf8(text);
  if (conversion.ok) return true;
  refusal = UnwritableText{field, text, conversion.bad_offset};
  return false;
}

std::string UnwritableTextReason(const UnwritableText& refusal, const FileEncoding& encoding) {
  const std::string_view text = refusal.text;
  const std::size_t at = refusal.offset < text.size() ? refusal.offset : text.size();
  const std::size_t length =
      at < text.size() ? Utf8Length(static_cast<unsigned char>(text[at])) : 0;
  const std::string_view character = text.substr(at, length);
  std::string what;
  if (length > 0 && character.size() == length && IsUtf8(character)) {
    what = "the character \"" + std::string(character) + "\"";
  } else if (at < text.size()) {
    what = Format("the byte 0x%02X", static_cast<unsigned>(static_cast<unsigned char>(text[at])));
  } else {
    what = "the end of the text";
  }
  return Format("%s in %s (byte %zu) has no form in %s", what.c_str(), refusal.field.c_str(),
                at + 1, encoding.Name().c_str());
}

}  // namespace palvo
