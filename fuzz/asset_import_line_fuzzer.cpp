// The asset import file: lines read as ReadTextLine reads them (499 bytes
// at most; in a character set of several bytes a character the cut would
// split goes whole to the next line), and the fixed columns of each pass
// taken from them.
//
// Input: one byte that picks the file's character set (fuzz_encodings.h),
// then the import file's bytes.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "asset/import/import_line.h"
#include "core/file_handle.h"
#include "core/text.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_encodings.h"
#include "fuzz/scratch_file.h"

namespace palvo::fuzz {
namespace {

constexpr std::size_t kLongestLine = 499;

bool Converts(FileEncoding& encoding, std::string_view bytes) {
  std::string text(bytes);
  return encoding.ToUtf8(text).ok;
}

void CheckText(const std::string& text, std::size_t width, const FuzzEncoding& file) {
  Require(text.empty() || !std::isspace(static_cast<unsigned char>(text.back())),
          "a text field has no white space at its end");
  if (file.encoding->IsUtf8()) {
    Require(text.size() <= width, "a UTF-8 text field is at most its width");
  } else {
    Require(IsUtf8(text), "a converted text field is UTF-8");
  }
}

void CheckFields(std::string_view line, const FuzzEncoding& file) {
  for (asset::AssetImportTable table :
       {asset::eTabLocation, asset::eDepartment, asset::eTabMaster}) {
    const asset::AssetImportLayout layout = asset::LayoutFor(table);
    Conversion conversion;
    const asset::ImportLine fields = asset::ExtractFields(line, layout, *file.encoding, conversion);
    if (!conversion.ok) {
      Require(conversion.bad_offset < line.size(), "a refused byte is a byte of the line");
      continue;
    }
    CheckText(fields.asset_number, 12, file);
    CheckText(fields.dept_descr, 30, file);
    CheckText(fields.descr, 60, file);
    CheckText(fields.location_descr, 30, file);
    CheckText(fields.model_no, 30, file);
    CheckText(fields.serial_no, 25, file);
    if (line.size() <= 107) {
      Require(fields.location_number == 0 && fields.location_descr.empty(),
              "a line that ends before column 107 has no location");
    }
  }
}

}  // namespace
}  // namespace palvo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace palvo;
  using namespace palvo::fuzz;
  if (size == 0) return 0;
  static ScratchFile scratch("asset-import.txt");
  const FuzzEncoding file = PickEncoding(data[0]);
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  scratch.Write(data + 1, size - 1);
  FilePtr stream(std::fopen(scratch.Path().c_str(), "r"));
  Require(stream != nullptr, "the import file opens");

  // UTF-8 columns are cut in bytes, as they always were; the sets of
  // several bytes a character never have a character split.
  const bool checks_cut =
      file.multibyte && !file.encoding->IsUtf8() && Converts(*file.encoding, bytes);
  std::size_t at = 0;  // where the next line starts in the file
  std::string line;
  for (std::size_t lines = 0;; ++lines) {
    Require(lines <= bytes.size() + 1, "every read takes a byte, or ends");
    bool cut = false;
    if (!asset::ReadTextLine(stream.get(), line, file.encoding, &cut)) {
      Require(at == bytes.size(), "the lines end where the file ends");
      break;
    }
    Require(line.size() <= kLongestLine, "a line is at most 499 bytes");
    Require(std::string_view(bytes).substr(at, line.size()) == line,
            "a line is the file's next bytes");
    at += line.size();
    const std::string_view rest = bytes.substr(at);
    if (cut) {
      Require(line.size() + 3 >= kLongestLine, "only a full buffer cuts a line");
    } else if (rest.starts_with("\r\n")) {
      at += 2;
    } else if (rest.starts_with("\n")) {
      at += 1;
    } else {
      Require(rest.empty(), "a line ends at a line feed or at the end of the file");
    }
    Require(line.find('\n') == std::string::npos, "a line holds no line feed");
    if (checks_cut) {
      Require(Converts(*file.encoding, line), "a cut never splits a character of the file's set");
    }
    CheckFields(line, file);
  }
  return 0;
}
