// The work model's few touches of a work's stock object: freeing it and handing it the
// work's fineness. No stock object exists until the tile engine creates one.
#include "work_units.h"

void wrkReleaseStock(TXLstock*) {}

void wrkSetStockFineness(TXLstock*, int32_t) {}
