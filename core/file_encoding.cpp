#include "core/file_encoding.h"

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

// True when no byte starts a character of several bytes.
bool DecodesSingleBytes(const CharsetConverter& decoder) {
  std::string out;
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    const char one = static_cast<char>(byte);
    std::size_t stop = 0;
    if (decoder.Convert(std::string_view(&one, 1), out, stop) == EINVAL) return false;
  }
  return true;
}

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
  opened.single_byte_ = DecodesSingleBytes(opened.decoder_);
  *this = std::move(opened);
  return true;
}

Conversion FileEncoding::ToUtf8(std::string& text) {
  Conversion result;
  if (IsUtf8()) return result;
  std::string converted;
  if (decoder_.Convert(text, converted, result.bad_offset) != 0) {
    result.ok = false;
    return result;
  }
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
  text = std::move(converted);
  return result;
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
