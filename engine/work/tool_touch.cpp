// Where a straight move of the current tool first touches a work's stock facets, for the skip
// move, which stops where the tool meets the work.
#include "work/tool_touch.h"

#include <algorithm>
#include <cmath>

#include "motion/vm_link.h"
#include "sl_matrix.h"
#include "stockengine/stock_engine.h"
#include "txl_stock.h"
#include "tools/current_tool.h"
#include "work/work_placement.h"
#include "work/work_units.h"

namespace {

// The distance along the move at which the tool meets a work's facets; false for none.
bool wrkToolTouchFacets(tagToolList* tool, const WorkItem* work, const txpos& start, const txpos& end, double* distance)
{
    tagfacets* facets = work->auxStl && work->auxStlFacets ? work->auxStlFacets : work->shape.facets;
    if (!facets)
        return false;
    txpos at = work->pos; // an auxiliary model's facets carry its offset already
    wrkToMachinePos(&at);
    tagSLm4x4s placement;
    slM4x4pTransn(&placement, at.x, at.y, at.z);
    if (work->matrix)
        placement = slM4x4Concate(*work->matrix, placement); // turned in place, then set there
    return txlMillTouchFacets(facets, tool, start, end, &placement, nullptr, distance) == 1;
}

} // namespace

bool wrkToolTouchWorks(const txpos& start, const txpos& end, double* fraction, bool useWorks)
{
    tagToolList* tool = toolCurrentTool();
    const double length = std::sqrt((end.x - start.x) * (end.x - start.x) + (end.y - start.y) * (end.y - start.y) +
                                    (end.z - start.z) * (end.z - start.z));
    if (!tool || !fraction || !(length > 0.0))
        return false;
    bool touched = false;
    double least = 1.0;
    const auto take = [&](double distance) {
        const double r = distance / length;
        if (std::isnan(r) || r >= 1.0)
            return; // a NaN distance counts as no touch; beyond the end is none either
        least = std::min(least, std::max(r, 0.0));
        touched = true;
    };
    if (useWorks && vmModelNumber() >= 0) {
        wrkForEachItem(kWrkKindWork, [&](int32_t, WorkItem* work) {
            double distance = 0.0;
            if (wrkToolTouchFacets(tool, work, start, end, &distance))
                take(distance);
        });
        *fraction = least;
        return touched;
    }
    double f = 0.0;
    if (const auto firstTouch = stkSlots().firstTouch; firstTouch && firstTouch(start, end, &f)) {
        take(f * length);
        *fraction = least;
        return touched;
    }
    for (int32_t id = 0; id < kWrkWorkTableSize; ++id) {
        TXLstock** stock = wrkStockEntry(id);
        double distance = 0.0;
        if (stock && *stock && txlMillTouchStock(*stock, tool, start, end, nullptr, &distance) == 1)
            take(distance);
    }
    *fraction = least;
    return touched;
}
