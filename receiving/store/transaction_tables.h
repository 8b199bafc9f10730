#pragma once

// Record classes of the receipts the hand-helds bring back: one header per
// receipt, its lines, and each line's details. The export only reads them.
#include "receiving/store/detail00202odbc.h"
#include "receiving/store/header00201odbc.h"
#include "receiving/store/line00201odbc.h"
