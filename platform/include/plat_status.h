// The platform layer's statuses: every failure has one name, declared once in the status rows
// (plat_status_rows.inc, generated into plat_status_codes.h).
#pragma once

#include "plat_status_codes.h"

// A lookup that found nothing (an index or a position, not a status).
constexpr int kPlatNoIndex = -1;
