// The observer slots live below the engines and the analyses, so neither names the other.
#include "stockengine/cut_observers.h"

CutObserver& stkCutObserver(CutObserverSlot slot)
{
    static CutObserver observers[kCutObserverSlots];
    return observers[slot];
}
