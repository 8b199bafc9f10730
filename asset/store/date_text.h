#pragma once

#include <string>

#include "core/fields.h"

// Date-time columns of the asset data store hold text "YYYY-MM-DD HH:MM:SS",
// the form of the engine's own date and time functions; NULL is no date.
namespace palvo::asset {

// Reads "YYYY-MM-DD HH:MM:SS" or a bare "YYYY-MM-DD" (midnight); anything
// else gives nullopt.
OptionalDateTime ParseDateText(const char* text);
std::string FormatDateText(const DateTime& value);

}  // namespace palvo::asset
