#include "core/unwritable_text.h"

#include "core/format.h"
#include "core/text.h"

namespace palvo {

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
