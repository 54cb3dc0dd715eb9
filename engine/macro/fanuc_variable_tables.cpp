// Which #-numbers the FANUC local, common and P-code tables serve, and the custom-variable
// test of the system table (its number map is in fanuc_system_variables.cpp).
#include "macro/fanuc_variable_tables.h"

#include <algorithm>
#include <cmath>

void CNcFanucLocalVariables::Build()
{
    AddRange(first_, count_, std::make_unique<CNcLocalVariable>(), true);
    filters_.push_back(std::make_unique<CVariableNumberRangeFilter>(L"", 0, UINT32_MAX));
}

CNcFanucCommonVariables::CNcFanucCommonVariables(int32_t extraFirst, int32_t extraLast, uint32_t nonVolatileFirst,
                                                 uint32_t nonVolatileLast, uint32_t volatileFirst,
                                                 uint32_t volatileCount)
    : nonVolatileFirst_(nonVolatileFirst), nonVolatileLast_(nonVolatileLast), volatileFirst_(volatileFirst),
      volatileCount_(volatileCount)
{
    customFirst = extraFirst;
    customLast = std::max(extraFirst, extraLast);
}

void CNcFanucCommonVariables::Build()
{
    AddRange(volatileFirst_, volatileCount_, std::make_unique<CNcCommonVolatileVariable>(), true);
    AddRange(nonVolatileFirst_, nonVolatileLast_ + 1 - nonVolatileFirst_,
             std::make_unique<CNcCommonNonVolatileVariable>(), true);
    // further commons (#9000-#9299 of SEICOS_T) are records as the others: undefined until
    // written, and again after a full reset
    if (customFirst > 0 && customLast >= customFirst) {
        const auto count = static_cast<uint32_t>(customLast - customFirst + 1);
        AddRange(static_cast<uint32_t>(customFirst), count, std::make_unique<CTxVarCustomVardats>(count, true), true);
    }
    for (uint32_t first = 100; first < 1000; first += 100)
        AddRangeFilter(first, first + 99);
}

void CNcFanucSystemVariables::AfterBuild()
{
    customEntryIndex = -1;
    if (customVariableNumber == 0)
        return;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].numbers->Contains(static_cast<uint32_t>(customVariableNumber))) {
            customEntryIndex = static_cast<int32_t>(i);
            return;
        }
    }
}

bool CNcFanucSystemVariables::IsCustomVariableSet()
{
    if (customEntryIndex < 0)
        return false;
    VariableEntry& e = entries_[static_cast<size_t>(customEntryIndex)];
    uint32_t index = 0;
    vardats v;
    return e.numbers->IndexOf(static_cast<uint32_t>(customVariableNumber), index) && e.values->ReadValue(index, v) &&
           std::fabs(v.value) > 1e-10;
}

void CNcFanucPcodeVariables::Build()
{
    // plain numbers, unlike the commons: an entry is always defined and reads 0 after a full reset
    AddRange(10000, 20000, std::make_unique<CTxVarCustomVariable>(20000, true), true);
}
