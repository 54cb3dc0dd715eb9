// Making and freeing the lathe-cycle record.
#include "txl_lathe_cycle.h"

#include <initializer_list>
#include <new>

#include "sl_area.h"

// Allocates the record, giving null when memory runs out, and frees it together with the three
// areas it owns.
tagLatheCycle* txlCreateLatheCycle()
{
    return new (std::nothrow) tagLatheCycle{};
}

tagLatheCycle* txlDestroyLatheCycle(tagLatheCycle* cycle)
{
    if (!cycle)
        return nullptr;
    for (tagArea* area : {cycle->contour, cycle->allowance1, cycle->allowance2})
        if (area)
            slDestroyArea(area);
    delete cycle;
    // Null lets the caller overwrite its dangling pointer in one assignment.
    return nullptr;
}
