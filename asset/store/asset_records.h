#pragma once

// The record classes of the asset data store, one per table or query.
#include "asset/store/config01dao.h"
#include "asset/store/identity01daoRS.h"
#include "asset/store/master03dao.h"
#include "asset/store/masterexport04dao.h"
