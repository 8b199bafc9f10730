// The receiving import file: lines read as ReadImportFileLine reads them
// (1023 bytes at most, never splitting a character of the file's character
// set), each line taken by every pass whose tag it carries and its fields
// cut and converted by that kind's layout.
//
// Input: one byte that picks the file's character set (fuzz_encodings.h),
// then the import file's bytes.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/text.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_encodings.h"
#include "fuzz/scratch_file.h"
#include "receiving/import/column_maps.h"
#include "receiving/import/import_fields.h"
#include "receiving/import/import_file.h"
#include "receiving/import/import_kind.h"
#include "receiving/import/import_layout.h"
#include "receiving/import/import_record.h"

namespace palvo::fuzz {
namespace {

constexpr ImportTable kTables[] = {eTabVendor, eTabItem, eTabVendorItem, eTabCustomer,
                                   eTabCustomerItem};

const ImportLayout& LayoutOf(ImportTable table) {
  static const auto layouts = [] {
    std::array<ImportLayout, 5> loaded;
    for (std::size_t i = 0; i < loaded.size(); ++i) LoadLayout(kTables[i], loaded[i]);
    return loaded;
  }();
  for (std::size_t i = 0; i < 5; ++i) {
    if (kTables[i] == table) return layouts[i];
  }
  return layouts[0];
}

bool Converts(FileEncoding& encoding, std::string_view bytes) {
  std::string text(bytes);
  return encoding.ToUtf8(text).ok;
}

// Field `field` of a UTF-8 line cut to `width` bytes without splitting a
// character, trimmed, a blank when empty: the text rule of the import.
std::string ExpectedText(std::string_view line, const FieldSpec& spec) {
  if (!spec.present || spec.width == 0) return " ";
  std::string_view field = line;
  for (int i = 0; i < spec.field; ++i) {
    const std::size_t bar = field.find('|');
    if (bar == std::string_view::npos) return " ";
    field.remove_prefix(bar + 1);
  }
  field = field.substr(0, field.find('|'));
  if (field.size() > spec.width) {
    std::size_t cut = spec.width;
    while (cut > 0 && IsUtf8Continuation(field[cut])) --cut;
    field = field.substr(0, cut);
  }
  field = Trim(field);
  return field.empty() ? " " : std::string(field);
}

// The record of a line of the kind: its text slots are the line's fields by
// the text rule, in the file's character set converted to UTF-8.
void CheckRecord(ImportTable table, std::string_view line, const FuzzEncoding& file) {
  const ImportLayout& layout = LayoutOf(table);
  ImportRecord record;
  const Conversion conversion = ReadRecordFields(table, layout, line, record, *file.encoding);
  const bool line_converts = Converts(*file.encoding, line);
  if (kCheckSeparatorInCharacter && line_converts) {
    Require(conversion.ok, "the fields of a line that converts whole convert too");
  }
  if (!conversion.ok) {
    Require(conversion.bad_offset < line.size(), "a refused byte is a byte of the line");
    return;
  }
  const bool utf8 = file.encoding->IsUtf8();
  VisitColumnMap(table, [&](const auto& map) {
    for (const auto& column : map.columns) {
      if (!column.slot) continue;
      const auto text = std::get_if<std::string ImportRecord::*>(&column.record);
      if (text == nullptr) continue;
      const std::string& value = record.**text;
      const FieldSpec& spec = layout[*column.slot];
      Require(!value.empty(), "a text slot is never empty");
      Require(value == " " || Trim(value) == value, "a text slot is trimmed");
      if (utf8 && IsUtf8(line)) {
        Require(value == ExpectedText(line, spec), "a text slot is its field by the text rule");
      }
      if (!utf8) {
        Require(IsUtf8(value), "a converted text slot is UTF-8");
      }
      if (!utf8 || IsUtf8(line)) {
        Require(IsUtf8(value), "a text slot of a UTF-8 line is UTF-8: no cut splits a character");
      }
    }
  });
}

}  // namespace
}  // namespace palvo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace palvo;
  using namespace palvo::fuzz;
  if (size == 0) return 0;
  static ScratchFile scratch("import.txt");
  const FuzzEncoding file = PickEncoding(data[0]);
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  scratch.Write(data + 1, size - 1);
  FilePtr stream(std::fopen(scratch.Path().c_str(), "r"));
  Require(stream != nullptr, "the import file opens");

  // With the NUL check off, a NUL that cuts a line leaves the rest of the
  // buffer unread, and the cut checks below would trip on that fault too.
  const bool cut_by_nul = !kCheckNulInLine && bytes.find('\0') != std::string_view::npos;
  const bool file_converts = !cut_by_nul && file.multibyte && Converts(*file.encoding, bytes);
  ImportLineBuffer buffer{};
  std::size_t at = 0;  // where the next line starts in the file
  for (std::size_t lines = 0;; ++lines) {
    Require(lines <= bytes.size() + 1, "every read takes a byte, or ends");
    std::string_view line;
    LineEnd end = LineEnd::kFileEnd;
    const LineRead read = ReadImportFileLine(stream.get(), buffer, line, &end, file.encoding);
    Require(read != LineRead::kFailed, "a file that exists can be read");
    if (read == LineRead::kEnd) {
      Require(at == bytes.size(), "the lines end where the file ends");
      break;
    }
    Require(line.size() <= kImportLineBufferSize - 1, "a line is at most 1023 bytes");
    Require(bytes.substr(at, line.size()) == line, "a line is the file's next bytes");
    at += line.size();
    // What ends the line follows it in the file.
    const std::string_view rest = bytes.substr(at);
    if (end == LineEnd::kLineFeed) {
      Require(rest.starts_with("\n") || rest.starts_with("\r\n"), "a line feed ends the line");
      Require(!(rest.starts_with("\n") && line.ends_with('\r')),
              "a carriage return before the line feed is not part of the line");
      at += rest.starts_with("\n") ? 1 : 2;
    } else if (end == LineEnd::kFileEnd) {
      // Only the last line ends without a line feed; a NUL must not end one.
      if (kCheckNulInLine) Require(rest.empty(), "a line keeps the bytes after a NUL");
      // With that check off, go on from where the reader stands.
      if (!rest.empty()) at = static_cast<std::size_t>(std::ftell(stream.get()));
    } else {
      // A cut moves back at most to the start of a character of 4 bytes.
      Require(line.size() + 3 >= kImportLineBufferSize - 1, "only a full buffer cuts a line");
    }
    if (!cut_by_nul && file.encoding->IsUtf8() && IsUtf8(bytes)) {
      Require(IsUtf8(line), "a cut never splits a character of a UTF-8 file");
    }
    if (file_converts) {
      Require(Converts(*file.encoding, line), "a cut never splits a character of the file's set");
    }
    for (ImportTable table : kTables) {
      const ImportKind* kind = KindOf(table);
      const bool tagged = line.size() > 4 && line.substr(0, 3) == kind->tag;
      Require(MatchesPassTag(table, line) == tagged,
              "a line is a record of the pass whose tag begins it");
      if (tagged) CheckRecord(table, line, file);
    }
  }
  return 0;
}
