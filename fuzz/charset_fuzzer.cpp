// The conversions between the files' character set and the stores' UTF-8,
// and the cut of file bytes to a width: a text that converts one way
// converts back unchanged, a refusal names the first byte that does not
// convert, and a cut never splits a character.
//
// Input: one byte that picks the character set (fuzz_encodings.h), one byte
// that is the width of the cut, then the text: as file bytes, and, when it
// is UTF-8, as a stored text as well.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/file_encoding.h"
#include "core/text.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_encodings.h"

namespace palvo::fuzz {
namespace {

bool Converts(FileEncoding& encoding, std::string_view bytes) {
  std::string text(bytes);
  return encoding.ToUtf8(text).ok;
}

// File bytes to UTF-8, and the characters read back to the file's set and
// read again.
void CheckImport(FileEncoding& encoding, const std::string& bytes) {
  std::string text = bytes;
  const Conversion conversion = encoding.ToUtf8(text);
  if (!conversion.ok) {
    Require(text == bytes, "a text that does not convert is left as it was");
    Require(conversion.bad_offset < bytes.size(), "the byte refused is a byte of the text");
    Require(Converts(encoding, std::string_view(bytes).substr(0, conversion.bad_offset)),
            "what comes before the byte refused converts");
    return;
  }
  if (encoding.IsUtf8()) {
    Require(text == bytes, "UTF-8 passes unchanged");
    return;
  }
  Require(IsUtf8(text), "file bytes convert to UTF-8");
  std::string written = text;
  const bool writes = encoding.FromUtf8(written).ok;
  if (kCheckExportRoundTrip) Require(writes, "what the file's set can say it can write back");
  if (!writes) return;
  std::string again = written;
  Require(encoding.ToUtf8(again).ok && again == text,
          "text read from the file and written back reads as the same characters");
}

// A stored text to file bytes, and back.
void CheckExport(FileEncoding& encoding, const std::string& stored) {
  std::string bytes = stored;
  const Conversion conversion = encoding.FromUtf8(bytes);
  if (!conversion.ok) {
    Require(bytes == stored, "a text that does not convert is left as it was");
    Require(conversion.bad_offset < stored.size(), "the byte refused is a byte of the text");
    Require(!IsUtf8Continuation(stored[conversion.bad_offset]),
            "the refusal names the start of a character");
    return;
  }
  if (encoding.IsUtf8()) return;
  if (kCheckExportRoundTrip) {
    std::string back = bytes;
    Require(encoding.ToUtf8(back).ok && back == stored,
            "a text written in the file's character set reads back as the text stored");
  }
}

void CheckCut(const FuzzEncoding& file, const std::string& bytes, std::size_t width) {
  FileEncoding& encoding = *file.encoding;
  const std::size_t cut = encoding.CutPosition(bytes, width);
  if (bytes.size() <= width) {
    Require(cut == bytes.size(), "a text within its width is not cut");
  } else {
    Require(cut <= width, "a cut is within the width");
    Require(cut == width || file.multibyte, "a single-byte set cuts at the width");
  }
  const bool whole = encoding.IsUtf8() ? IsUtf8(bytes) : Converts(encoding, bytes);
  if (whole) {
    const std::string_view kept = std::string_view(bytes).substr(0, cut);
    Require(encoding.IsUtf8() ? IsUtf8(kept) : Converts(encoding, kept),
            "a cut never splits a character");
    // The longest character of these sets has four bytes.
    Require(cut + 3 >= std::min(width, bytes.size()), "a cut moves back by less than a character");
  }
  std::string fitted = bytes;
  encoding.FitToWidth(fitted, width);
  Require(fitted.size() == width, "a fitted text is its width");
  Require(fitted.compare(0, cut, bytes, 0, cut) == 0, "a fitted text begins with the cut text");
}

}  // namespace
}  // namespace palvo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace palvo::fuzz;
  if (size < 2) return 0;
  const FuzzEncoding file = PickEncoding(data[0]);
  const std::size_t width = data[1];
  const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
  CheckImport(*file.encoding, text);
  if (palvo::IsUtf8(text)) CheckExport(*file.encoding, text);
  CheckCut(file, text, width);
  return 0;
}
