#pragma once

#include <cstdint>
#include <string>

#include "receiving/import/import_record.h"
#include "receiving/store/reference_tables.h"

// How the current record's values meet the columns of a row: what a new row
// receives, which columns decide that a found row is up to date, and how
// they are rewritten when it is not.
namespace palvo {

// An empty text is stored as a single blank.
void SpaceIfEmpty(std::string& text);

// Retail prices and costs are stored as whole thousandths, truncated toward
// zero (0.125 gives 125, 0.0009 gives 0).
std::int32_t Thousandths(double value);
// Compared against the product itself, not the truncated one.
bool SameThousandths(std::int32_t stored, double value);

// Messages are stored and compared as their first 250 characters.
inline constexpr std::size_t kStoredMessageLength = 250;

// Vendors and customers. `ID` is written exactly as read.
void SpaceIfEmpty(ImportRecord& r, PartyRecord& row);
bool IsUpToDate(const ImportRecord& r, const PartyRecord& row);
void AssignCompared(const ImportRecord& r, PartyRecord& row);
void FillNewRow(const ImportRecord& r, PartyRecord& row);

void SpaceIfEmpty(ImportRecord& r, item01odbc& row);
bool IsUpToDate(const ImportRecord& r, const item01odbc& row);
void AssignCompared(const ImportRecord& r, item01odbc& row);
void FillNewRow(const ImportRecord& r, item01odbc& row);

// Vendor items are keyed by vendor, code and item.
void SpaceIfEmpty(ImportRecord& r, vendoritem01odbc& row);
bool IsUpToDate(const ImportRecord& r, const vendoritem01odbc& row);
void AssignCompared(const ImportRecord& r, vendoritem01odbc& row);
void FillNewRow(const ImportRecord& r, vendoritem01odbc& row);

// Customer items are keyed by customer and item; their code is compared.
void SpaceIfEmpty(ImportRecord& r, customeritem01odbc& row);
bool IsUpToDate(const ImportRecord& r, const customeritem01odbc& row);
void AssignCompared(const ImportRecord& r, customeritem01odbc& row);
void FillNewRow(const ImportRecord& r, customeritem01odbc& row);

}  // namespace palvo
