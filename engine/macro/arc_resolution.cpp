// The cutting tolerance and segment counts of the arc division.
#include "macro/arc_resolution.h"

#include <algorithm>

#include "core/engine_state.h"
#include "motion/interpolators.h"
#include "work/work_cut.h"
#include "work/work_units.h"

namespace {

// Sets the cutting tolerance and the segment counts in motArcSettings() from the works' tolerances
// and the shared PrecisionSettings. The precision settings count in tile stock mode only; outside
// it the tolerance comes from wrkGetMinTolerance() and the counts keep their base values. Both
// functions read the settings when called, so a later change needs another call.
constexpr double kMaxPrecision = 3.0;
constexpr double kDefaultFactor = 0.5;
constexpr double kToleranceWithoutWorks = 0.2;

double finestPositiveTolerance()
{
    double finest = -1.0;
    wrkForEachItem(kWrkKindWork, [&](int32_t, WorkItem* work) {
        const double t = work->shape.prec;
        if (t > 0.0 && (finest < 0.0 || t < finest))
            finest = t;
    });
    return finest;
}

} // namespace

PrecisionSettings& ncPrecisionSettings()
{
    static PrecisionSettings settings;
    return settings;
}

void wrkUpdateCutTolerance()
{
    double& tolerance = motArcSettings().cuttingTolerance;
    if (!engTileStockMode()) {
        tolerance = wrkGetMinTolerance();
        return;
    }
    const double finest = finestPositiveTolerance();
    const double first = ncPrecisionSettings().first;
    // With a finest tolerance of 0.01, a first setting of 0 gives 0.005 and a setting of 5 is
    // capped to give 0.03.
    const double factor = first > 0.0 ? std::min(first, kMaxPrecision) : kDefaultFactor;
    tolerance = finest > 0.0 ? factor * finest : kToleranceWithoutWorks;
}

void ncSetArcSegmentCounts()
{
    const double q = ncPrecisionSettings().second;
    const double scale = engTileStockMode() && q > 0.0 ? std::min(q, kMaxPrecision) : 1.0;
    auto& counts = motArcSettings().segmentCounts;
    // The casts cut off fractions: a scale of 0.55 gives 19, not 20, for the first count.
    counts = {static_cast<int32_t>(36 * scale), static_cast<int32_t>(360 * scale), static_cast<int32_t>(360 * scale)};
}
