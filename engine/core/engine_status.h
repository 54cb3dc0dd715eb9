// The failure statuses engine functions share: each code has one name, declared once in the
// status rows (engine/core/engine_status_rows.inc, generated into include/engine_status_codes.h).
// A code keeps its meaning wherever it is returned, and the same code is the message number
// a failure reports. Codes that only one module returns are declared beside that module.
// The exported NC-data store names its own results (nc_data.h); of those, the bad argument
// (-200) and the protected program (-8) serve the whole engine, while -1 and -100 mean
// "not found" and "no name map" only there: elsewhere they are kEngFailed and kEngNoMemory.
#pragma once

#include "engine_status_codes.h"
#include "nc_data.h"

// Not a status: the index or position a lookup returns when nothing matches.
constexpr int kNoIndex = -1;
