/*
 * Generates the parts of the documentation that describe the import and export files, taking them
 * from the column maps, layouts and record functions of the receiving and asset code. Blocks
 * gathers them as paragraphs that know nothing of the output style, FileFormatBlocks renders them
 * as Markdown or roff, and ReplaceBlocks puts them between marker lines in a document. The worked
 * examples come from running the import and export functions on sample lines and on rows held in
 * memory. Descriptive phrases and names are written by hand here, so they need care when a column
 * or a sample changes.
 */
#include "tests/docs/file_formats.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <variant>

#include "asset/export/export_record.h"
#include "asset/import/import_line.h"
#include "core/file_encoding.h"
#include "core/odbc/odbc_database.h"
#include "receiving/export/record_format.h"
#include "receiving/export/record_layout.h"
#include "receiving/import/column_maps.h"
#include "receiving/import/import_kind.h"
#include "receiving/import/import_layout.h"
#include "receiving/import/import_record.h"

namespace palvo::docs {
namespace {

// A block is a run of paragraphs: prose (with `code` spans), a table, or
// lines shown as they are.
struct Prose {
  // Backquotes reach Markdown as they are and become font changes in roff.
  std::string text;
};
// Neither renderer compares a row with the head, so whoever builds a table must give a row one
// cell per heading.
struct Table {
  std::vector<std::string> head;
  std::vector<std::vector<std::string>> rows;
};
// The strings carry no line ends; the renderers add them.
struct Lines {
  std::vector<std::string> lines;
};
using Paragraph = std::variant<Prose, Table, Lines>;
using Block = std::vector<Paragraph>;

// Joins several lambdas into one visitor by inheriting their call operators, and std::visit then
// picks one by the type of the alternative. A variant alternative that no lambda accepts is a
// compile error, so a new kind of paragraph cannot be forgotten in a renderer. C++20 deduces the
// template arguments from the braces.
template <class... Visits>
struct Overloaded : Visits... {
  using Visits::operator()...;
};

std::string Code(std::string_view text) { return "`" + std::string(text) + "`"; }

// Both ends are counted from 1 and included: first 4 and width 10 give "4-13", and width 1 gives
// just "4". The width must be at least 1.
std::string Columns(std::size_t first, std::size_t width) {
  if (width == 1) return std::to_string(first);
  return std::to_string(first) + "-" + std::to_string(first + width - 1);
}

// A record's bytes as a line: its line end shown by name, so that trailing
// blanks stay visible.
std::string ShownRecord(std::string record) {
  std::string shown;
  for (char c : record) {
    if (c == '\r') {
      shown += "<CR>";
    } else if (c == '\n') {
      shown += "<LF>";
    } else {
      shown += c;
    }
  }
  return shown;
}

// ---------------------------------------------------------------- Markdown

std::string MarkdownCell(const std::string& text) {
  // A bare bar would end the cell early, so "a|b" becomes "a\|b". Only table cells need this.
  std::string out;
  for (char c : text) {
    if (c == '|') out += '\\';
    out += c;
  }
  return out;
}

std::string Markdown(const Block& block) {
  std::string out;
  for (const Paragraph& paragraph : block) {
    // A paragraph ends in a line break of its own, so one more makes the blank line that Markdown
    // needs between paragraphs, and before indented lines in particular.
    if (!out.empty()) out += "\n";
    std::visit(Overloaded{
                   [&](const Prose& prose) { out += prose.text + "\n"; },
                   [&](const Table& table) {
                     // The rule line under the head grows in the same loop as the head, so the two
                     // have the same number of columns, without which the table would not be
                     // recognised.
                     std::string rule = "|";
                     out += "|";
                     for (const std::string& head : table.head) {
                       out += " " + MarkdownCell(head) + " |";
                       rule += "---|";
                     }
                     out += "\n" + rule + "\n";
                     for (const auto& row : table.rows) {
                       out += "|";
                       for (const std::string& cell : row) out += " " + MarkdownCell(cell) + " |";
                       out += "\n";
                     }
                   },
                   [&](const Lines& lines) {
                     // Four leading blanks make Markdown show the line as code, with its bars and
                     // runs of blanks untouched.
                     for (const std::string& line : lines.lines) out += "    " + line + "\n";
                   },
               },
               paragraph);
  }
  return out;
}

// -------------------------------------------------------------------- roff

// Text for a roff line: backslashes and minus signs escaped, `code` in bold,
// a leading dot or quote kept from being read as a request.
std::string Roff(const std::string& text) {
  // Works on one character at a time, so the backslashes it adds are not escaped again: `a-b` in
  // backquotes becomes \fBa\-b\fR. Backquotes must come in pairs, since an odd one would leave
  // bold switched on.
  std::string out;
  bool bold = false;
  for (char c : text) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else if (c == '`') {
      out += bold ? "\\fR" : "\\fB";
      bold = !bold;
    } else {
      out += c;
    }
  }
  // This looks at the finished text, as the first character may have been replaced by then. The \&
  // has no width. Only the start is checked, so the text must be a single line.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

// Columns of numbers keep their width; those of words fill the line and
// break within it.
bool Fills(std::size_t column) { return column >= 2; }

// Renders the same paragraphs as Markdown does, with tables as input for the tbl preprocessor,
// which formats what stands between .TS and .TE.
std::string RoffText(const Block& block) {
  std::string out;
  for (const Paragraph& paragraph : block) {
    std::visit(Overloaded{
                   [&](const Prose& prose) { out += ".PP\n" + Roff(prose.text) + "\n"; },
                   [&](const Table& table) {
                     // The # takes the place of the tab between cells, so a cell outside T{ and T}
                     // must not contain one.
                     out += ".TS\ntab(#);\n";
                     std::string heads;
                     std::string cells;
                     // Builds two format lines, the first for the head row and the second, ended
                     // by a dot, for the rows after it. Five columns give "lB lB lB lB lB" and "l
                     // l lx lx lx", where x widens a column to use up the line.
                     for (std::size_t i = 0; i < table.head.size(); ++i) {
                       heads += std::string(i == 0 ? "" : " ") + "lB";
                       cells += std::string(i == 0 ? "" : " ") + (Fills(i) ? "lx" : "l");
                     }
                     out += heads + "\n" + cells + ".\n";
                     auto row_text = [&](const std::vector<std::string>& row) {
                       for (std::size_t i = 0; i < row.size(); ++i) {
                         if (i > 0) out += "#";
                         // A text block lets a long cell wrap. tbl wants T{ at the end of its line
                         // and T} at the start of one, hence the line breaks; the # of the next
                         // cell then follows T} directly.
                         if (Fills(i)) {
                           out += "T{\n" + Roff(row[i]) + "\nT}";
                         } else {
                           out += Roff(row[i]);
                         }
                       }
                       out += "\n";
                     };
                     row_text(table.head);
                     for (const auto& row : table.rows) row_text(row);
                     out += ".TE\n";
                   },
                   [&](const Lines& lines) {
                     // Filling is switched off around the lines, or roff would join them into one
                     // paragraph, and switched on again for what follows.
                     out += ".PP\n.nf\n";
                     for (const std::string& line : lines.lines) out += Roff(line) + "\n";
                     out += ".fi\n";
                   },
               },
               paragraph);
  }
  return out;
}

// ------------------------------------------------------ the receiving import

// The names of the current record's members, which are those of the
// columns they fill.
const std::vector<std::pair<RecordMember, const char*>>& RecordMemberNames() {
  using R = ImportRecord;
  // Built once, on the first call. A member that a column map uses has to be listed here, or
  // NameOf cannot name it; the order has no effect.
  static const std::vector<std::pair<RecordMember, const char*>> names = {
      {&R::ID, "ID"},
      {&R::ItemID, "ItemID"},
      {&R::VendorID, "VendorID"},
      {&R::CustomerID, "CustomerID"},
      {&R::ClassID, "ClassID"},
      {&R::VendorCode, "VendorCode"},
      {&R::CustomerCode, "CustomerCode"},
      {&R::ItemCode, "ItemCode"},
      {&R::ItemNumber, "ItemNumber"},
      {&R::Status, "Status"},
      {&R::Descr, "Descr"},
      {&R::Addr1, "Addr1"},
      {&R::Addr2, "Addr2"},
      {&R::City, "City"},
      {&R::State, "State"},
      {&R::Postal, "Postal"},
      {&R::Phone, "Phone"},
      {&R::Fax, "Fax"},
      {&R::Contact, "Contact"},
      {&R::Message1, "Message1"},
      {&R::Message2, "Message2"},
      {&R::LocationID, "LocationID"},
      {&R::Retail, "Retail"},
      {&R::UM, "UM"},
      {&R::UMMult, "UMMult"},
      {&R::ClassText, "ClassText"},
      {&R::InvType, "InvType"},
      {&R::LotSerial, "LotSerial"},
      {&R::SiteID, "SiteID"},
      {&R::StockedItem, "StockedItem"},
      {&R::Price1, "Price1"},
      {&R::Price2, "Price2"},
      {&R::Price3, "Price3"},
      {&R::Cost, "Cost"},
      {&R::Weight, "Weight"},
      {&R::WeightQty, "WeightQty"},
      {&R::Message, "Message"},
      {&R::AltN1, "AltN1"},
      {&R::AltN2, "AltN2"},
      {&R::AltN3, "AltN3"},
      {&R::AltDesc1, "AltDesc1"},
      {&R::AltDesc2, "AltDesc2"},
      {&R::AltDesc3, "AltDesc3"},
  };
  return names;
}

// Comparing two variants compares the type of the member first and then the pointer, so a text
// member never matches a number member.
std::string NameOf(const RecordMember& member) {
  for (const auto& [known, name] : RecordMemberNames()) {
    if (known == member) return name;
  }
  // The fallback goes into the generated text, where a missing entry in the list shows up, and
  // generation carries on.
  return "(a member without a name in tests/docs/file_formats.cpp)";
}

// The member that holds the unit of measure of the kind's item key; none
// for a kind without one.
std::optional<RecordMember> UnitOfMeasure(ImportTable table) {
  // Vendor and customer items have the unit read into Descr, not into UM, so there the name of the
  // member does not tell what it holds.
  if (table == eTabItem) return RecordMember{&ImportRecord::UM};
  if (table == eTabVendorItem || table == eTabCustomerItem) {
    return RecordMember{&ImportRecord::Descr};
  }
  return std::nullopt;
}

// Writes the words of the "Fills" cell for one column of an import line. It overloads the
// one-argument Fills of the roff part, and the arguments decide which is meant. The whole map is
// passed because the text for an item number names the field of another column, the unit of
// measure.
template <class Row>
std::string Fills(ImportTable table, const ColumnMap<Row>& map, const ImportColumn<Row>& column) {
  using R = ImportRecord;
  const std::optional<RecordMember> unit = UnitOfMeasure(table);
  // The question mark stays when the kind has no unit or when no column reads it from the line; a
  // negative field number means that the value is not in the line.
  std::string unit_field = "?";
  for (const ImportColumn<Row>& other : map.columns) {
    if (unit && other.record == *unit && other.field >= 0) {
      unit_field = std::to_string(other.field);
    }
  }
  std::string text;
  // A monostate row means that the value goes into no column of its own. The text then says what
  // it is used for, such as finding an id; other columns are simply named.
  if (std::holds_alternative<std::monostate>(column.row)) {
    if (column.record == RecordMember{&R::ItemNumber}) {
      text = table == eTabItem
                 ? "item number; `ID` is the item key: this, `/`, field " + unit_field
                 : "item number; the item key (this, `/`, field " + unit_field + ") finds `ItemID`";
    } else if (column.record == RecordMember{&R::ClassText}) {
      text =
          "class name; its element in the class list (`config` 259) gives `ClassID`, 0 when "
          "there is none";
    } else if (column.record == RecordMember{&R::CustomerCode}) {
      text = "customer code; finds `CustomerID`";
    } else if (column.record == RecordMember{&R::VendorCode}) {
      text = "vendor code; finds `VendorID`";
    } else {
      text = Code(NameOf(column.record));
    }
  } else {
    text = Code(NameOf(column.record));
    if (column.rule == ColumnRule::kKeyOnAdd) text += " (finds the row)";
    if (column.rule == ColumnRule::kMessage) text += " (its first 250 bytes)";
  }
  // Added after either branch, since the member that holds the unit may also fill a column of its
  // own.
  if (unit && column.record == *unit) text += "; also the unit of measure of the item key";
  return text;
}

// The kind follows from the type of the member pointer, so it cannot drift away from the record. A
// member of a fourth type would not compile here until it gets a lambda.
std::string ValueKind(const RecordMember& member) {
  return std::visit(Overloaded{
                        [](std::string ImportRecord::*) { return std::string("text"); },
                        [](std::int32_t ImportRecord::*) { return std::string("integer"); },
                        [](double ImportRecord::*) { return std::string("decimal"); },
                    },
                    member);
}

// Turns a column map, which is ordered by column, into a table ordered by field number, followed
// by a sentence on the columns that the line does not supply.
template <class Row>
Block ImportKindBlock(ImportTable table, const ColumnMap<Row>& map) {
  // One row per field; fields that fill two columns name both.
  std::map<int, std::vector<std::string>> by_field;
  std::vector<std::string> absent;
  for (const ImportColumn<Row>& column : map.columns) {
    // Columns without a slot are left out altogether, both from the table and from the list of
    // absent ones.
    if (!column.slot) continue;
    // A negative field means that the line has no such value. It is listed only if it fills a
    // column of the row, because only then is a blank or 0 written.
    if (column.field < 0) {
      if (!std::holds_alternative<std::monostate>(column.row)) {
        absent.push_back(Code(NameOf(column.record)));
      }
      continue;
    }
    // The index creates an empty row the first time a field is met, and that emptiness marks the
    // first column. A second column on the same field only adds to the last cell, so width and
    // kind are those of the first.
    auto& row = by_field[column.field];
    if (row.empty()) {
      row = {std::to_string(column.field), std::to_string(column.width), ValueKind(column.record),
             Fills(table, map, column)};
    } else {
      row[3] += "; also " + Fills(table, map, column);
    }
  }
  Table fields{{"Field", "Width", "Value", "Fills"}, {}};
  // Fills the gaps in the numbering, counting from 1. With fields 1, 2 and 5, the inner loop adds
  // 3 and 4 as "not read" before 5, and expected becomes 6. This relies on the map handing out its
  // keys in ascending order; nothing is added after the last field.
  int expected = 1;
  for (const auto& [field, row] : by_field) {
    for (; expected < field; ++expected) {
      fields.rows.push_back({std::to_string(expected), "", "", "not read"});
    }
    fields.rows.push_back(row);
    expected = field + 1;
  }
  Block block{fields};
  if (!absent.empty()) {
    std::string list;
    for (const std::string& name : absent) list += (list.empty() ? "" : ", ") + name;
    block.push_back(
        Prose{"Not in the line, so written as a blank (texts) or 0 (numbers): " + list + "."});
  }
  return block;
}

// A worked example: the line and what the import reads from it.
Block ImportExample(ImportTable table, const std::string& line) {
  // The layout has to be loaded before ReadRecordFields can split the line by it. What is printed
  // afterwards is taken from the record, so the example shows what was really read.
  ImportLayout layout;
  LoadLayout(table, layout);
  ImportRecord record;
  FileEncoding utf8;
  ReadRecordFields(table, layout, line, record, utf8);
  std::vector<std::string> read;
  VisitColumnMap(table, [&](const auto& map) {
    for (const auto& column : map.columns) {
      // The same columns are skipped as in the table above, so the example names no value that the
      // table lacks.
      if (!column.slot || column.field < 0) continue;
      // Texts and integers are listed with their values. The lambda for decimals does nothing, so
      // such a field appears in the sample line but not in the sentence.
      std::visit(
          Overloaded{
              [&](std::string ImportRecord::*member) {
                read.push_back(NameOf(column.record) + " " + Code(record.*member));
              },
              [&](std::int32_t ImportRecord::*member) {
                read.push_back(NameOf(column.record) + " " + Code(std::to_string(record.*member)));
              },
              [&](double ImportRecord::*) {},
          },
          column.record);
    }
    // A kind without a function to join the item key has no such key. For items the key is found
    // in ID, for the other kinds in ItemCode.
    if (map.join_item_key != nullptr) {
      read.push_back("item key " + Code(table == eTabItem ? record.ID : record.ItemCode));
    }
  });
  std::string gives;
  for (const std::string& item : read) gives += (gives.empty() ? "" : ", ") + item;
  return {Lines{{line}}, Prose{"gives " + gives + "."}};
}

// ------------------------------------------------------ the receiving export

std::string FormText(FieldForm form) {
  // There is no default, so a compiler that warns about unhandled enumerators can point at a form
  // added later. The return below serves values outside the enumeration.
  switch (form) {
    case FieldForm::kZeroPadded:
      return "number, zeros on the left";
    case FieldForm::kLeftNumber:
      return "number, left-aligned, blanks on the right";
    case FieldForm::kThousandths:
      return "thousandths as a number with 2 decimals, zeros on the left";
    case FieldForm::kDateTime:
      return "local date and time YYYYMMDDHHMMSS; blanks for none";
    case FieldForm::kLeftText:
      return "text, left-aligned, blanks on the right";
    case FieldForm::kRightText:
      return "text, right-aligned, blanks on the left";
  }
  return "";
}

// The phrases end in "is " because the caller appends the source: a header column VendorID with a
// vendor lookup reads "`ID` of the vendor whose `UniqueID` is header `VendorID`". Without a lookup
// the empty string leaves the source alone.
std::string LookupSource(LookupKind kind) {
  switch (kind) {
    case kLookupVendor:
      return "`ID` of the vendor whose `UniqueID` is ";
    case kLookupUser:
      return "user name: `ElementText` of `config` 257 whose `ElementID` is ";
    case kLookupLocation:
      return "location name: `ElementText` of `config` 257 whose `ElementID` is ";
    case kLookupItem:
      return "`ID` of the item whose `UniqueID` is ";
    case kNoLookup:
      break;
  }
  return "";
}

template <class Row>
Block ExportRecordBlock(const char* tag, const char* row_name,
                        std::span<const ExportField<Row>> fields) {
  Table table{{"Columns", "Width", "Written as", "Source"}, {}};
  // The tag's place is written out as columns 1 to 3, so a tag must be three characters long.
  table.rows.push_back({"1-3", "3", "the tag", Code(tag)});
  // The first field follows the tag at column 4. Widths of 10 and 4 would put fields at 4 and 14
  // and leave column at 18, one past the end, so the length is given as 17.
  std::size_t column = 4;
  for (const ExportField<Row>& field : fields) {
    // Line and detail records can repeat values of the header, so the alternative held by the
    // field decides whose column is named.
    const bool of_header = std::holds_alternative<HeaderColumn>(field.value);
    const std::string source =
        std::string(of_header ? "header" : row_name) + " " + Code(field.column);
    table.rows.push_back({Columns(column, field.width), std::to_string(field.width),
                          FormText(field.form), LookupSource(field.lookup) + source});
    column += field.width;
  }
  return {table, Prose{"Length " + std::to_string(column - 1) + " bytes, then CR LF."}};
}

Block ExportExamples() {
  OdbcDatabase db;  // never opened: the records only hold values
  header00201odbc header(db);
  header.ModuleCode = 2;
  header.Version = 1;
  // The line and the detail below repeat this 42 in HeaderID, and the detail repeats the line's
  // number, so the three records form one receipt.
  header.UniqueID = 42;
  header.PO = "PO-1001";
  header.VendorID = 7;
  header.UserID = 3;
  header.LocationID1 = 11;
  header.LocationID2 = 12;
  header.WeightEntered = 12345;
  header.WeightSum = 12345;
  header.LineCount = 1;
  header.EntryCount = 2;
  header.QtyEntered = 1500;
  header.QtyActual = 1500;
  header.FirstEntryDateTime = DateTime{2024, 3, 5, 7, 8, 9};
  header.LastEntryDateTime = DateTime{2024, 3, 5, 7, 12, 40};

  line00201odbc line(db);
  line.ModuleCode = 2;
  line.Version = 1;
  line.HeaderID = 42;
  line.Line = 1;
  line.EntryDateTime = DateTime{2024, 3, 5, 7, 10, 0};
  line.QtyEntered = 1500;
  line.QtyActual = 1500;
  line.WeightEntered = 12345;
  line.WeightActual = 12345;
  line.EntryMode = 1;
  line.Scan = "0123456789012";
  line.VendorItem = "NS-5531";
  line.ItemID = 21;
  line.Status = 0;
  line.Descr = "Widget";
  line.NoteDescr = "one box dented";
  line.RefN1 = 7;
  line.Ref1 = "lot 7";
  line.EntryCount = 2;

  detail00202odbc detail(db);
  detail.ModuleCode = 2;
  detail.Version = 1;
  detail.HeaderID = 42;
  detail.Line = 1;
  detail.Detail = 1;
  detail.EntryDateTime = DateTime{2024, 3, 5, 7, 10, 30};
  detail.Weight = 6170;
  detail.Qty = 1000;
  detail.Scan = "0123456789012";
  detail.Descr = "Widget";
  detail.RefN1 = 7;
  detail.Ref1 = "lot 7";

  // Stands in for the database lookups. The ids must be the ones set above, such as vendor 7 or
  // item 21; an unknown pair gives an empty text, which would leave the field blank in the
  // example.
  const TextLookup lookup = [](int kind, std::int32_t id) -> std::string {
    if (kind == kLookupVendor && id == 7) return "V001";
    if (kind == kLookupUser && id == 3) return "JSMITH";
    if (kind == kLookupLocation && id == 11) return "DOCK-A";
    if (kind == kLookupLocation && id == 12) return "BAY-12";
    if (kind == kLookupItem && id == 21) return "A100/EA";
    return "";
  };
  FileEncoding utf8;
  UnwritableText refusal;
  std::string hdr;
  std::string lin;
  std::string det;
  // The line and detail functions also take the header, because some of their fields may come from
  // it.
  HeaderRecordText(header, lookup, utf8, hdr, refusal);
  LineRecordText(line, header, lookup, utf8, lin, refusal);
  DetailRecordText(detail, header, lookup, utf8, det, refusal);
  // The sentence repeats the looked-up texts by hand, so a change to the sample or to the lookup
  // has to be made here as well.
  return {Prose{"A receipt of vendor `V001` (user `JSMITH`, locations `DOCK-A` and `BAY-12`) "
                "with one line of item `A100/EA` and one detail of that line:"},
          Lines{{ShownRecord(hdr), ShownRecord(lin), ShownRecord(det)}}};
}

// ----------------------------------------------------------------- assets

using asset::ImportField;

// Gives the words for the "Content" cell; a field without a case would get an empty cell.
const char* AssetFieldName(ImportField field) {
  switch (field) {
    case asset::kAssetNumber:
      return "asset number (`master001` `ID`)";
    case asset::kDeptNumber:
      return "department number";
    case asset::kDeptDescr:
      return "department description";
    case asset::kDescr:
      return "asset description";
    case asset::kLocationNumber:
      return "location number";
    case asset::kLocationDescr:
      return "location description";
    case asset::kModelNo:
      return "model number";
    case asset::kSerialNo:
      return "serial number";
  }
  return "";
}

const char* AssetPassName(asset::AssetImportTable table) {
  switch (table) {
    case asset::eTabLocation:
      return "locations";
    case asset::eDepartment:
      return "departments";
    case asset::eTabMaster:
      return "assets";
  }
  return "";
}

// Merges the layouts of the three passes over an asset file into one table. A field used by
// several passes gets one row that names them in the order of the loop.
Block AssetImportBlock() {
  struct Use {
    asset::ColumnSpec column;
    std::string passes;
  };
  std::map<std::size_t, Use> by_field;
  for (const auto table : {asset::eTabLocation, asset::eDepartment, asset::eTabMaster}) {
    const asset::AssetImportLayout layout = asset::LayoutFor(table);
    for (std::size_t field = 0; field < layout.size(); ++field) {
      if (!layout[field].present) continue;
      Use& use = by_field[field];
      // The last pass that has the field sets its place, so the table is right only as long as the
      // passes agree on where a field stands.
      use.column = layout[field];
      use.passes += std::string(use.passes.empty() ? "" : ", ") + AssetPassName(table);
    }
  }
  // The map is ordered by field number, but readers follow the line from left to right, so the
  // entries are copied into a vector and sorted by start column.
  std::vector<std::pair<std::size_t, Use>> fields(by_field.begin(), by_field.end());
  std::sort(fields.begin(), fields.end(), [](const auto& a, const auto& b) {
    return a.second.column.start < b.second.column.start;
  });
  Table table{{"Columns", "Width", "Content", "Value", "Read by the pass of"}, {}};
  for (const auto& [field, use] : fields) {
    const auto start = static_cast<std::size_t>(use.column.start);
    const auto width = static_cast<std::size_t>(use.column.width);
    // Layout positions count from 0 and the document counts from 1: start 0 and width 10 are shown
    // as "1-10".
    table.rows.push_back({Columns(start + 1, width), std::to_string(width),
                          AssetFieldName(static_cast<ImportField>(field)),
                          use.column.align == 'R' ? "number" : "text", use.passes});
  }
  return {table};
}

// Matches by column name, so a column renamed or added in the export must be entered here too, or
// its "Source" cell stays empty.
const char* AssetExportSource(std::string_view column) {
  if (column == "ID") return "asset number (`ID`)";
  if (column == "DeptID") return "department number (`DeptID`)";
  if (column == "DeptDescr") return "department description (`DeptDescr`, `config` 258)";
  if (column == "Descr") return "asset description (`Descr`)";
  if (column == "LocationID") return "location number (`LocationID`)";
  if (column == "LocationDescr") return "location description (`LocationDescr`, `config` 257)";
  if (column == "ModelNo") return "model number (`ModelNo`)";
  if (column == "SerialNo") return "serial number (`SerialNo`)";
  if (column == "CustodianDescr") return "custodian description (`CustodianDescr`, `config` 259)";
  if (column == "ScannedYN") return "`Y` for a scan, `N` for an asset not scanned (`ScannedYN`)";
  if (column == "ScanDateTime") {
    return "date of the scan, or the asset's last scan for `N` (`ScanDateTime`)";
  }
  return "";
}

Block AssetExportBlock() {
  Table table{{"Columns", "Width", "Written as", "Source"}, {}};
  // Asset records have no tag in front, so the first field begins at column 1, not at 4 as in the
  // receiving export.
  std::size_t column = 1;
  for (const asset::AssetExportField& field : asset::AssetExportFields()) {
    // The form is read off the type of the row's member, in the same way as in ValueKind; spare
    // columns have no member behind them.
    const std::string form =
        std::visit(Overloaded{
                       [](std::string asset::masterexport04dao::*) {
                         return std::string("text, left-aligned, blanks on the right");
                       },
                       [](std::int32_t asset::masterexport04dao::*) {
                         return std::string("number, zeros on the left");
                       },
                       [](OptionalDateTime asset::masterexport04dao::*) {
                         return std::string("date YYYYMMDD; blanks for none");
                       },
                       [](asset::SpareColumns) { return std::string("blanks"); },
                   },
                   field.value);
    // Spare columns are dealt with first, as there is no column of the row to describe.
    const std::string source = std::holds_alternative<asset::SpareColumns>(field.value)
                                   ? "what earlier fields hold beyond their widths"
                                   : AssetExportSource(field.column);
    table.rows.push_back({Columns(column, field.width), std::to_string(field.width), form, source});
    column += field.width;
  }
  return {table, Prose{"Length " + std::to_string(column - 1) + " bytes, then CR LF."}};
}

Block AssetExamples() {
  asset::SqliteDatabase db;  // never opened: the row only holds values
  asset::masterexport04dao row(db);
  row.ID = "A1";
  row.DeptID = 7;
  row.DeptDescr = "Finance";
  row.Descr = "Laptop";
  row.LocationID = 12;
  row.LocationDescr = "Office";
  row.ModelNo = "LX-14";
  row.SerialNo = "SN1";
  row.CustodianDescr = "J. Smith";
  row.ScannedYN = "Y";
  row.ScanDateTime = DateTime{2024, 6, 30, 8, 0, 0};
  FileEncoding utf8;
  UnwritableText refusal;
  std::string record;
  // Formats the row once; the record serves both as the export example and as the source of the
  // import line, so the two describe the same asset.
  asset::FormatAssetRecord(row, utf8, record, refusal);
  // The import line of the same asset: the export record's first columns.
  std::string line = record.substr(0, 196);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  Conversion conversion;
  // Collects the fields of the three passes in one layout, so that a single ExtractFields call
  // reads the whole line. Only present fields are copied, or a later pass would wipe out those of
  // an earlier one.
  asset::AssetImportLayout all{};
  for (const auto table : {asset::eTabLocation, asset::eDepartment, asset::eTabMaster}) {
    const asset::AssetImportLayout layout = asset::LayoutFor(table);
    for (std::size_t i = 0; i < layout.size(); ++i) {
      if (layout[i].present) all[i] = layout[i];
    }
  }
  const asset::ImportLine read = asset::ExtractFields(line, all, utf8, conversion);
  const std::string gives = "asset number " + Code(read.asset_number) + ", department " +
                            Code(std::to_string(read.dept_number)) + " " + Code(read.dept_descr) +
                            ", description " + Code(read.descr) + ", location " +
                            Code(std::to_string(read.location_number)) + " " +
                            Code(read.location_descr) + ", model " + Code(read.model_no) +
                            ", serial number " + Code(read.serial_no);
  // The last character of the record is replaced by CR LF before it is shown, so the printed line
  // ends in <CR><LF> like the receiving records.
  return {Prose{"An import line:"}, Lines{{line}}, Prose{"gives " + gives + "."},
          Prose{"The export record of a scan of that asset (custodian `J. Smith`, scanned on "
                "30 June 2024):"},
          Lines{{ShownRecord(record.substr(0, record.size() - 1) + "\r\n")}}};
}

// ------------------------------------------------------------------ blocks

std::vector<std::pair<std::string, Block>> Blocks() {
  // The names given here are those that the markers in the documents carry, so renaming a block
  // means changing the documents as well.
  std::vector<std::pair<std::string, Block>> blocks;
  // Vendors and customers share one column map, so a single table serves both.
  blocks.emplace_back("import-VND-CUS", ImportKindBlock(eTabVendor, kPartyColumns));
  blocks.emplace_back("import-PRD", ImportKindBlock(eTabItem, kItemColumns));
  blocks.emplace_back("import-UPC", ImportKindBlock(eTabVendorItem, kVendorItemColumns));
  blocks.emplace_back("import-XRF", ImportKindBlock(eTabCustomerItem, kCustomerItemColumns));
  Block examples;
  // The tag at the start of a sample must belong to the table beside it, since the table decides
  // how the line is read. One sample yields two paragraphs, the line and what it gives, so the
  // block holds ten.
  for (const auto& [table, line] : std::vector<std::pair<ImportTable, std::string>>{
           {eTabVendor, "VND|V001|North Supply"},
           {eTabItem, "PRD|A100|Widget||EA|12|Widget, boxed|HW|Keep dry|2500|1"},
           {eTabVendorItem, "UPC|A100|NS-5531|1|EA"},
           {eTabCustomer, "CUS|C042|Harbour Cafe"},
           {eTabCustomerItem, "XRF|C042|A100|HC-17|EA"}}) {
    for (Paragraph& paragraph : ImportExample(table, line)) examples.push_back(paragraph);
  }
  blocks.emplace_back("import-examples", examples);
  blocks.emplace_back("export-HDR", ExportRecordBlock(kHeaderTag, "header", HeaderFields()));
  blocks.emplace_back("export-LIN", ExportRecordBlock(kLineTag, "line", LineFields()));
  blocks.emplace_back("export-DET", ExportRecordBlock(kDetailTag, "detail", DetailFields()));
  blocks.emplace_back("export-examples", ExportExamples());
  blocks.emplace_back("asset-import", AssetImportBlock());
  blocks.emplace_back("asset-export", AssetExportBlock());
  blocks.emplace_back("asset-examples", AssetExamples());
  return blocks;
}

}  // namespace

// Renders the blocks in the order in which Blocks lists them; the style changes only the markup,
// not the content.
std::vector<GeneratedBlock> FileFormatBlocks(DocStyle style) {
  std::vector<GeneratedBlock> out;
  for (const auto& [name, block] : Blocks()) {
    out.push_back({name, style == DocStyle::kMarkdown ? Markdown(block) : RoffText(block)});
  }
  return out;
}

// Returns a copy of the document with the text between the markers renewed. Blocks without a place
// are reported in missing by name, and the others are still replaced.
std::string ReplaceBlocks(const std::string& document, DocStyle style,
                          std::vector<std::string>& missing) {
  // The markers are comments in either language, so they do not show in the finished page. The
  // name is followed by a fixed ending, which keeps a block from matching a marker whose name
  // merely begins alike.
  const std::string open =
      style == DocStyle::kMarkdown ? "<!-- file-formats " : ".\\\" file-formats ";
  const std::string open_end = style == DocStyle::kMarkdown ? " -->\n" : "\n";
  const std::string close =
      style == DocStyle::kMarkdown ? "<!-- end file-formats -->\n" : ".\\\" end file-formats\n";
  std::string out = document;
  // Cleared first, so the list tells only of this call.
  missing.clear();
  for (const GeneratedBlock& block : FileFormatBlocks(style)) {
    const std::string marker = open + block.name + open_end;
    const std::size_t at = out.find(marker);
    // The position after the marker is worked out only if the marker was found, because adding to
    // npos would wrap round to a small, valid-looking offset.
    const std::size_t body = at == std::string::npos ? at : at + marker.size();
    // The search starts behind the opening marker, so the end of an earlier block is not taken.
    // The closing marker bears no name, so a block must be closed before the next one opens.
    const std::size_t end = at == std::string::npos ? at : out.find(close, body);
    if (end == std::string::npos) {
      missing.push_back(block.name);
      continue;
    }
    // Only what lies between the markers is exchanged. They stay in place, so the result can be
    // passed in again, and the text's final line break keeps the closing marker on a line of its
    // own.
    out.replace(body, end - body, block.text);
  }
  return out;
}

}  // namespace palvo::docs
