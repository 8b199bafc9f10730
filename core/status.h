#pragma once

#include <cstdint>

// Status codes returned by every processor step and by Fore and Aft.
// 0 is success; each failure has its own negative value. The codes -2 to -5,
// -7, -8 and -12 to -15 mean the same in the receiving and the asset plug-in.
namespace palvo {

using Status = std::int16_t;

namespace status {
inline constexpr Status kOk = 0;
inline constexpr Status kUnexpected = -1;        // an exception escaped a processor
inline constexpr Status kOpenSession = -2;       // the data store cannot be opened
inline constexpr Status kOpenQuery = -3;         // a query cannot be opened
inline constexpr Status kCloseRecordset = -4;    // a record object cannot be closed
inline constexpr Status kUpdateStatement = -5;   // an update statement failed
inline constexpr Status kEditRow = -6;           // a row cannot be put into edit mode
inline constexpr Status kAddNew = -7;            // a new row cannot be started
inline constexpr Status kSaveRow = -8;           // a new or changed row cannot be saved
inline constexpr Status kOpenImportFile = -12;   // the import file cannot be opened
inline constexpr Status kEndOfImportFile = -13;  // end of the import file (normal end)
inline constexpr Status kOpenExportFile = -14;   // the export file cannot be opened
inline constexpr Status kWriteExport = -15;      // an export record cannot be written
inline constexpr Status kMissingField = -16;     // a delimited import field is missing
}  // namespace status

}  // namespace palvo
