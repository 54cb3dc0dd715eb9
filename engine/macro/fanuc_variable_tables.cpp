// Which #-numbers the FANUC family serves and by which value class. Tool offsets, modal
// values, positions and work offsets join here once their engine state exists.
#include "fanuc_variable_tables.h"

#include <algorithm>
#include <cmath>

void CNcFanucLocalVariables::Build() { AddRange(1, 99, std::make_unique<CNcLocalVariable>(), true); }

CNcFanucCommonVariables::CNcFanucCommonVariables(int32_t extraFirst, int32_t extraLast)
{
    customFirst = extraFirst;
    customLast = std::max(extraFirst, extraLast);
}

void CNcFanucCommonVariables::Build()
{
    AddRange(100, 100, std::make_unique<CNcCommonVolatileVariable>(), true);
    AddRange(200, 941, std::make_unique<CNcCommonNonVolatileVariable>(), true);
    AddCustomRange();
}

void CNcFanucSystemVariables::Build()
{
    AddRange(3000, 1, std::make_unique<CTxVarAlarm>(), true);
    AddRange(3006, 1, std::make_unique<CTxVarAlarm2>(), true);
    AddRange(static_cast<uint32_t>(mirrorImageNumber), 1, std::make_unique<CTxVarMirrorImage>(), false);
    AddRange(3011, 1, std::make_unique<CTxVarDate>(), false, 0);
    AddRange(3012, 1, std::make_unique<CTxVarTime>(), false, 0);
    if (customVariableNumber != 0)
        AddRange(static_cast<uint32_t>(customVariableNumber), 1, std::make_unique<CTxVarCustomVariable>(1, false),
                 true);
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
    AddRange(10000, 20000, std::make_unique<CTxVarCustomVardats>(20000, true), true);
}
