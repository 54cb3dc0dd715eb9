// The engine's pick list record.
#include "drawing/pick_records.h"

PickListState& pickList()
{
    static PickListState state;
    return state;
}
