#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/file_encoding.h"
#include "core/status.h"
#include "receiving/import/import_layout.h"
#include "receiving/import/import_table.h"

// The field rules of the import file: "|"-separated fields numbered from 0,
// no quoting; a field the line does not reach reads as empty.
namespace palvo {

inline constexpr char kFieldSeparator = '|';

// Where a text is cut to `width` bytes: after `width` bytes, except that a
// cut which would split a character of UTF-8 text moves back to the start of
// that character. A split character would be a text the store refuses (or
// keeps broken), and the record could then never be imported.
std::size_t CutPosition(std::string_view text, std::size_t width);

// True when the line is a record of the pass: longer than 4 characters and
// beginning with the pass's tag (VND, PRD, UPC, CUS, XRF; case matters).
bool MatchesPassTag(ImportTable table, std::string_view line);

// Field `field` of the line into `out`. 0, or -16 (and empty text) when the
// line has fewer separators than the field number. `start`, when given, is
// set to the field's offset in the line. The separator is found by
// character of the file's character set: in CP932 or GB18030 the second
// byte of a character may be the separator's byte, and it separates nothing.
Status GetDelimitedField(std::string_view line, int field, char separator, std::string& out,
                         FileEncoding& encoding, std::size_t* start = nullptr);
// The same for a UTF-8 line.
Status GetDelimitedField(std::string_view line, int field, char separator, std::string& out);

// The first field the layout reads that the line does not reach (it has
// too few separators), or -1 when it reaches them all. Such a line is
// still a record: its missing fields read as empty.
int FirstMissingField(const ImportLayout& layout, std::string_view line, FileEncoding& encoding);
// The highest field number the layout reads.
int LastLayoutField(const ImportLayout& layout);

// Fields are cut to their width in bytes of the file, with the encoding's
// cut, which never splits a character of the file's character set.

// The field cut to its width, converted to UTF-8, trimmed of white space on
// both sides, a single blank when empty. Not present, or width 0: a blank.
// When the field does not convert, `out` is left as it was and the failure
// is returned with `bad_offset` counted from the start of the line.
Conversion GetTextField(std::string_view line, std::int16_t field, std::uint16_t width,
                        bool present, std::string& out, FileEncoding& encoding);
// The cut field read like atoi (1.50 gives 1); 0 when not present or empty.
// Its digits are ASCII in every character set the files can be in, so it is
// not converted.
void GetIntField(std::string_view line, std::int16_t field, std::uint16_t width, bool present,
                 std::int32_t& out, FileEncoding& encoding);
// The cut field read like atof; 0.0 when not present or empty.
void GetRealField(std::string_view line, std::int16_t field, std::uint16_t width, bool present,
                  double& out, FileEncoding& encoding);

}  // namespace palvo
