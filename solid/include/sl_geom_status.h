// Status codes of txsolid: 0 is success and every failure is a negative value with one name,
// declared once in the status rows (sl_status_rows.inc, generated into sl_status_codes.h).
// Callers compare against these names, never against bare numbers. A family's own results
// (the profile mesher's refusals, the relations of the geometry tests) are FAMILY rows: their
// values meet kernel-wide codes, so they are read only from that family's functions.
#pragma once

#include "sl_status_codes.h"

constexpr long kSlOk = 0;

// A revolved-solid file block that holds no solid (not a failure).
constexpr long kRvlEmpty = 1;

// A lookup that found nothing (an index, not a status).
constexpr int kSlNoIndex = -1;
// A measure that cannot be taken (a null or empty solid): lengths and volumes are never negative.
constexpr double kSlNoMeasure = -1.0;
