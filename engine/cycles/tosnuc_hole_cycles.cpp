// The multi-step hole cycles: intermediate levels, repeats by L only, returns straight
// from the bottom.
#include "cycles/hole_cycles.h"
#include "handlers/handler_support.h"

void cycExpandTosnucHoleCycle(const HoleCycleSpec&)
{
    ncFeatureNotBuilt(L"multi-step hole cycle");
}
