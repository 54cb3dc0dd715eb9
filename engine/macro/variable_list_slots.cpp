// Storage of the variable-list slots.
#include "macro/variable_list_slots.h"

VariableListProvider& ncVariableListSlot(int slot)
{
    static VariableListProvider slots[2];
    return slots[slot == 2 ? 1 : 0];
}
