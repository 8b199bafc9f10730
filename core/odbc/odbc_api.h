#pragma once

// The ODBC API. Windows' headers build on the system's base types, so
// <windows.h> comes first there.
#if defined(_WIN32)
#include <windows.h>
#endif

#include <sql.h>
#include <sqlext.h>
