// The one hole-cycle state of the engine.
#include "handlers/hole_cycle_state.h"

HoleCycleState& ncHoleCycleState()
{
    static HoleCycleState state;
    return state;
}
