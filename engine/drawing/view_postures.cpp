// The view slots.
#include "drawing/view_postures.h"

// Keeps the slots and the current number in function statics shared by every caller; viewSlotTable
// also reaches the free and reserved slots that viewSlot refuses.
std::array<postures, kViewSlots>& viewSlotTable()
{
    static std::array<postures, kViewSlots> table{};
    return table;
}

long& viewActiveNumber()
{
    static long number = 0;
    return number;
}

postures* viewSlot(long number)
{
    if (number < 0 || number > kViewLastNumber)
        return nullptr;
    postures& slot = viewSlotTable()[static_cast<size_t>(number)];
    return slot.used ? &slot : nullptr;
}
