// The engine's pick list record.
#include "drawing/pick_records.h"

PickListState& pickListState()
{
    static PickListState state;
    return state;
}
