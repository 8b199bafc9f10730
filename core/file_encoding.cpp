#include "core/file_encoding.h"

#include <algorithm>
#include <cerrno>
#include <initializer_list>

#include "core/format.h"
#include "core/text.h"

namespace palvo {
namespace {

bool ConvertsTo(const CharsetConverter& converter, std::string_view in, std::string_view expected) {
  std::string out;
  std::size_t stop = 0;
  return converter.Convert(in, out, stop) == 0 && out == expected;
}

// Every ASCII character is that one byte in the file, both ways, and the
// escape and shift sequences of the ISO 2022 sets read as plain ASCII: the
// files' tags, separators, numbers and line ends then read the same in the
// file's character set, and a field converts on its own.
bool KeepsAscii(const CharsetConverter& decoder, const CharsetConverter& encoder) {
  std::string ascii(128, '\0');
  for (std::size_t i = 0; i < ascii.size(); ++i) ascii[i] = static_cast<char>(i);
  if (!ConvertsTo(decoder, ascii, ascii) || !ConvertsTo(encoder, ascii, ascii)) return false;
  for (std::string_view shift : {"\x1b$B0!\x1b(B", "\x1b$)C\x0e!!\x0f"}) {
    if (!ConvertsTo(decoder, shift, shift)) return false;
  }
  return true;
}

// The bytes that start a character of several bytes: alone, they are a
// character cut off.
std::array<bool, 256> LeadBytes(const CharsetConverter& decoder) {
  std::array<bool, 256> leads{};
  std::string out;
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    const char one = static_cast<char>(byte);
    std::size_t stop = 0;
    leads[static_cast<std::size_t>(byte)] =
        decoder.Convert(std::string_view(&one, 1), out, stop) == EINVAL;
  }
  return leads;
}

unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

// A pair of bytes that is the start of a character of more than two.
constexpr std::uint8_t kLonger = 0xFF;
constexpr std::size_t kLongestCharacter = 4;

}  // namespace

bool FileEncoding::Open(std::string_view setting, std::string& error) {
  const std::string name(Trim(setting));
  if (name.empty() || EqualsIgnoringCase(name, "UTF-8") || EqualsIgnoringCase(name, "UTF8")) {
    *this = FileEncoding();
    return true;
  }
  // iconv takes options after a slash; //IGNORE would drop what does not
  // convert and //TRANSLIT would change it, and the text would then arrive
  // altered without a word.
  if (name.find('/') != std::string::npos) {
    error = Format(
        "ForeAftFileEncoding \"%s\" is not the name of a character set: options such as "
        "//TRANSLIT or //IGNORE are not accepted",
        name.c_str());
    return false;
  }
  FileEncoding opened;
  opened.name_ = name;
  if (!opened.decoder_.Open("UTF-8", name) || !opened.encoder_.Open(name, "UTF-8")) {
    error = Format(
        "ForeAftFileEncoding \"%s\" names no character set known here (for example UTF-8, "
        "windows-1252, ISO-8859-1 or CP850; iconv -l lists them all)",
        name.c_str());
    return false;
  }
  if (!KeepsAscii(opened.decoder_, opened.encoder_)) {
    error = Format(
        "ForeAftFileEncoding \"%s\" cannot be used: the import and export files need a character "
        "set that writes every ASCII character as that one byte and does not switch between "
        "sets within a line",
        name.c_str());
    return false;
  }
  opened.lead_bytes_ = LeadBytes(opened.decoder_);
  opened.single_byte_ = true;
  for (bool lead : opened.lead_bytes_) opened.single_byte_ = opened.single_byte_ && !lead;
  *this = std::move(opened);
  return true;
}

Conversion FileEncoding::ToUtf8(std::string& text) {
  Conversion result;
  if (IsUtf8()) return result;
  std::string converted;
  if (decoder_.Convert(text, converted, result.bad_offset) != 0) {
    result.ok = false;
    // A character before that byte that reads but writes back otherwise is
    // the first fault of the text.
    const std::string_view before = std::string_view(text).substr(0, result.bad_offset);
    std::size_t stop = 0;
    if (decoder_.Convert(before, converted, stop) == 0 &&
        !ConvertsTo(encoder_, converted, before)) {
      return FirstOneWayRead(before, converted);
    }
    return result;
  }
  if (!ConvertsTo(encoder_, converted, text)) return FirstOneWayRead(text, converted);
  text = std::move(converted);
  return result;
}

Conversion FileEncoding::FromUtf8(std::string& text) {
  Conversion result;
  if (IsUtf8()) return result;
  std::string converted;
  if (encoder_.Convert(text, converted, result.bad_offset) != 0) {
    result.ok = false;
    return result;
  }
  if (!ConvertsTo(decoder_, converted, text)) return FirstOneWayWrite(text);
  text = std::move(converted);
  return result;
}

// Character by character: the sets taken here hold no state between
// characters, so the first character that does not come back is found
// alone. Should none be found, the text is refused from its start.
Conversion FileEncoding::FirstOneWayRead(std::string_view file_bytes, std::string_view utf8) {
  std::string bytes;
  std::size_t at = 0;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::size_t length = std::max<std::size_t>(Utf8Length(Byte(utf8[i])), 1);
    std::size_t stop = 0;
    if (encoder_.Convert(utf8.substr(i, length), bytes, stop) != 0 ||
        file_bytes.substr(at, bytes.size()) != bytes) {
      break;
    }
    at += bytes.size();
    i += length;
  }
  if (i == utf8.size() || at >= file_bytes.size()) at = 0;
  const std::size_t length = file_bytes.empty() ? 0 : CharacterLength(file_bytes, at);
  return Conversion{false, at, true, length};
}

Conversion FileEncoding::FirstOneWayWrite(std::string_view utf8) {
  Conversion result{false, 0, true, 1};
  std::string bytes;
  std::string back;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t length = std::max<std::size_t>(Utf8Length(Byte(utf8[i])), 1);
    const std::string_view character = utf8.substr(i, length);
    std::size_t stop = 0;
    if (encoder_.Convert(character, bytes, stop) != 0 || decoder_.Convert(bytes, back, stop) != 0 ||
        back != character) {
      result.bad_offset = i;
      result.bad_length = character.size();
      return result;
    }
    i += length;
  }
  return result;
}

std::size_t FileEncoding::FindCharacter(std::string_view file_bytes, char ascii, std::size_t from) {
  if (IsUtf8() || single_byte_) return file_bytes.find(ascii, from);
  for (std::size_t at = from; at < file_bytes.size(); at += CharacterLength(file_bytes, at)) {
    if (file_bytes[at] == ascii) return at;
  }
  return std::string_view::npos;
}

// The lead byte and the byte after it settle the length in every set taken
// here but for the four-byte characters of GB18030; what they settle is
// kept, so a line costs a conversion only for a pair not seen before.
std::size_t FileEncoding::CharacterLength(std::string_view file_bytes, std::size_t at) {
  const unsigned char lead = Byte(file_bytes[at]);
  if (!lead_bytes_[lead] || at + 1 >= file_bytes.size()) return 1;
  if (pair_lengths_.empty()) pair_lengths_.assign(256 * 256, 0);
  std::uint8_t& known = pair_lengths_[lead * 256u + Byte(file_bytes[at + 1])];
  std::string scratch;
  std::size_t stop = 0;
  if (known == 0) {
    const int error = decoder_.Convert(file_bytes.substr(at, 2), scratch, stop);
    known = error == 0 ? 2 : error == EINVAL ? kLonger : 1;
  }
  if (known != kLonger) return known;
  for (std::size_t length = 3; length <= kLongestCharacter && at + length <= file_bytes.size();
       ++length) {
    const int error = decoder_.Convert(file_bytes.substr(at, length), scratch, stop);
    if (error == 0) return length;
    if (error != EINVAL) break;
  }
  return 1;
}

std::size_t FileEncoding::CutPosition(std::string_view file_bytes, std::size_t width) {
  if (file_bytes.size() <= width) return file_bytes.size();
  if (IsUtf8()) return Utf8CutPosition(file_bytes, width);
  if (single_byte_) return width;
  // Reads the characters before the cut from the start: the one that the cut
  // leaves incomplete is where the cut moves to. A byte that does not read
  // is passed over.
  std::string scratch;
  std::size_t at = 0;
  while (at < width) {
    std::size_t stop = 0;
    const int error = decoder_.Convert(file_bytes.substr(at, width - at), scratch, stop);
    if (error == 0) break;
    if (error == EINVAL) return at + stop;
    at += stop + 1;
  }
  return width;
}

void FileEncoding::FitToWidth(std::string& file_bytes, std::size_t width) {
  file_bytes.resize(CutPosition(file_bytes, width));
  if (file_bytes.size() < width) file_bytes.append(width - file_bytes.size(), ' ');
}

}  // namespace palvo
