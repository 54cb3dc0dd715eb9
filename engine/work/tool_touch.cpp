#include "work/tool_touch.h"

#include <algorithm>
#include <cmath>

#include "txl_stock.h"
#include "work/tile_current_tool.h"
#include "work/work_units.h"

bool wrkToolTouchWorks(const txpos& start, const txpos& end, double* fraction)
{
    tagToolList* tool = tileCurrentTool();
    const double length = std::sqrt((end.x - start.x) * (end.x - start.x) + (end.y - start.y) * (end.y - start.y) +
                                    (end.z - start.z) * (end.z - start.z));
    if (!tool || !fraction || !(length > 0.0))
        return false;
    bool touched = false;
    double least = 1.0;
    for (int32_t id = 0; id < kWrkWorkTableSize; ++id) {
        TXLstock** stock = wrkStockEntry(id);
        double distance = 0.0;
        if (!stock || !*stock || txlMillTouchStock(*stock, tool, start, end, nullptr, &distance) != 1)
            continue;
        const double r = distance / length;
        if (std::isnan(r) || r >= 1.0)
            continue; // a NaN distance counts as no touch; beyond the end is none either
        least = std::min(least, std::max(r, 0.0));
        touched = true;
    }
    *fraction = least;
    return touched;
}
