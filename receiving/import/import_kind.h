#pragma once

#include <string_view>

#include "receiving/import/import_table.h"

// What tells the receiving import kinds apart besides their columns: the tag
// of their lines, the table their rows go to, the change table that flags
// them for the hand-helds, and the name the notes give them.
namespace palvo {

struct ImportKind {
  ImportTable table;
  const char* tag;           // VND, PRD, UPC, CUS, XRF; case matters
  const char* store_table;   // vendor, item, ...
  const char* change_table;  // hhmodvendor, ...
  const char* name;          // "vendor", "vendor item", ...
};

// The kind of a pass selector; nullptr for any other selector.
const ImportKind* KindOf(ImportTable table);

// True when the line is a record of some kind: longer than 4 characters and
// beginning with one of the tags.
bool IsRecordOfAnyKind(std::string_view line);
// True when `text` is one of the tags.
bool IsTagOfAnyKind(std::string_view text);

}  // namespace palvo
