// Storage of the engine-wide motion records.
#include "motion/motion_state.h"

#include "core/axis_table.h"

CurrentMove& motCurrentMove()
{
    static CurrentMove move;
    return move;
}

FiveAxisMove& motFiveAxisMove()
{
    static FiveAxisMove block{};
    return block;
}

std::array<PathMotion, 48>& motAllPathMotion()
{
    static std::array<PathMotion, 48> paths;
    return paths;
}

PathMotion& motPathMotion()
{
    const int32_t p = ncCurrentPath();
    return motAllPathMotion()[(p >= 0 && p < 48) ? p : 0];
}

RunTotals& motRunTotals()
{
    static RunTotals totals;
    return totals;
}

StepState& motStepState()
{
    static StepState state;
    return state;
}
