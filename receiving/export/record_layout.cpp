#include "receiving/export/record_layout.h"

namespace palvo {
namespace {

using F = FieldForm;

using H = header00201odbc;
constexpr ExportField<H> kHeader[] = {
    {"ModuleCode", &H::ModuleCode, F::kZeroPadded, 3},
    {"Version", &H::Version, F::kZeroPadded, 3},
    {"UniqueID", &H::UniqueID, F::kZeroPadded, 8},
    {"PO", &H::PO, F::kLeftText, 20},
    {"VendorID", &H::VendorID, F::kLeftText, 12, kLookupVendor, "vendor code"},
    {"UserID", &H::UserID, F::kLeftText, 20, kLookupUser, "user name"},
    {"LocationID1", &H::LocationID1, F::kLeftText, 20, kLookupLocation, "location 1"},
    {"LocationID2", &H::LocationID2, F::kLeftText, 20, kLookupLocation, "location 2"},
    {"WeightEntered", &H::WeightEntered, F::kThousandths, 12},
    {"WeightSum", &H::WeightSum, F::kThousandths, 12},
    {"LineCount", &H::LineCount, F::kZeroPadded, 8},
    {"EntryCount", &H::EntryCount, F::kZeroPadded, 8},
    {"QtyEntered", &H::QtyEntered, F::kThousandths, 12},
    {"QtyActual", &H::QtyActual, F::kThousandths, 12},
    {"FirstEntryDateTime", &H::FirstEntryDateTime, F::kDateTime, 14},
    {"LastEntryDateTime", &H::LastEntryDateTime, F::kDateTime, 14},
};

// A line carries the locations of its header, not its own.
using L = line00201odbc;
constexpr ExportField<L> kLine[] = {
    {"ModuleCode", &L::ModuleCode, F::kZeroPadded, 3},
    {"Version", &L::Version, F::kZeroPadded, 3},
    {"HeaderID", &L::HeaderID, F::kZeroPadded, 8},
    {"Line", &L::Line, F::kZeroPadded, 8},
    {"EntryDateTime", &L::EntryDateTime, F::kDateTime, 14},
    {"QtyEntered", &L::QtyEntered, F::kThousandths, 12},
    {"QtyActual", &L::QtyActual, F::kThousandths, 12},
    {"WeightEntered", &L::WeightEntered, F::kThousandths, 12},
    {"WeightActual", &L::WeightActual, F::kThousandths, 12},
    {"EntryMode", &L::EntryMode, F::kZeroPadded, 3},
    {"Scan", &L::Scan, F::kLeftText, 50},
    {"VendorItem", &L::VendorItem, F::kLeftText, 30},
    {"ItemID", &L::ItemID, F::kLeftText, 20, kLookupItem, "item code"},
    {"Status", &L::Status, F::kZeroPadded, 2},
    {"Descr", &L::Descr, F::kLeftText, 255},
    {"NoteDescr", &L::NoteDescr, F::kLeftText, 255},
    {"LocationID1", HeaderColumn{&H::LocationID1}, F::kLeftText, 20, kLookupLocation, "location 1"},
    {"LocationID2", HeaderColumn{&H::LocationID2}, F::kLeftText, 20, kLookupLocation, "location 2"},
    {"RefN1", &L::RefN1, F::kLeftNumber, 12},
    {"RefN2", &L::RefN2, F::kLeftNumber, 12},
    {"RefN3", &L::RefN3, F::kLeftNumber, 12},
    {"Ref1", &L::Ref1, F::kLeftText, 30},
    {"Ref2", &L::Ref2, F::kLeftText, 30},
    {"Ref3", &L::Ref3, F::kLeftText, 30},
    {"EntryCount", &L::EntryCount, F::kLeftNumber, 8},
};

// A detail keeps forms of its own: reference numbers zero-padded, reference
// texts right-aligned, texts 50 wide.
using D = detail00202odbc;
constexpr ExportField<D> kDetail[] = {
    {"ModuleCode", &D::ModuleCode, F::kZeroPadded, 3},
    {"Version", &D::Version, F::kZeroPadded, 3},
    {"HeaderID", &D::HeaderID, F::kZeroPadded, 8},
    {"Line", &D::Line, F::kZeroPadded, 8},
    {"Detail", &D::Detail, F::kZeroPadded, 8},
    {"EntryDateTime", &D::EntryDateTime, F::kDateTime, 14},
    {"Weight", &D::Weight, F::kThousandths, 12},
    {"Qty", &D::Qty, F::kThousandths, 12},
    {"Scan", &D::Scan, F::kLeftText, 50},
    {"Descr", &D::Descr, F::kLeftText, 50},
    {"NoteDescr", &D::NoteDescr, F::kLeftText, 50},
    {"LocationID1", HeaderColumn{&H::LocationID1}, F::kLeftText, 50, kLookupLocation, "location 1"},
    {"LocationID2", HeaderColumn{&H::LocationID2}, F::kLeftText, 50, kLookupLocation, "location 2"},
    {"RefN1", &D::RefN1, F::kZeroPadded, 12},
    {"RefN2", &D::RefN2, F::kZeroPadded, 12},
    {"RefN3", &D::RefN3, F::kZeroPadded, 12},
    {"Ref1", &D::Ref1, F::kRightText, 30},
    {"Ref2", &D::Ref2, F::kRightText, 30},
    {"Ref3", &D::Ref3, F::kRightText, 30},
};

}  // namespace

std::span<const ExportField<header00201odbc>> HeaderFields() { return kHeader; }
std::span<const ExportField<line00201odbc>> LineFields() { return kLine; }
std::span<const ExportField<detail00202odbc>> DetailFields() { return kDetail; }

}  // namespace palvo
