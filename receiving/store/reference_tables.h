#pragma once

// Record classes of the receiving reference tables. Members are named after
// their columns and exchanged in the tables' column order.
#include "receiving/store/config02odbc.h"
#include "receiving/store/customer02odbc.h"
#include "receiving/store/customeritem01odbc.h"
#include "receiving/store/item01odbc.h"
#include "receiving/store/party_record.h"
#include "receiving/store/vendor01odbc.h"
#include "receiving/store/vendoritem01odbc.h"
