// Selection of each path's machine-type handler from the machine type its MULTIAXIS line
// named. Names whose types are not built here leave the slot empty: such a path then runs
// without multi-axis kinematics.
#include <cwchar>
#include <iterator>

#include "core/engine_state.h"
#include "kinematics/kin_rotary_axis.h"
#include "kinematics/kin_types.h"
#include "mchdef/mch_definition.h"
#include "mchdef/mch_settings.h"

namespace {

struct TypeHandler {
    const wchar_t* name;
    KinHandler handler;
};

constexpr TypeHandler kTypeHandlers[] = {
    {L"TABLE_ABC", kinTableABC},       {L"SPN_UINDEX", kinTableABC}, {L"SPN_UINDEX_BonC", kinTableABC},
    {L"TABLE_C", kinTableC},           {L"SPN_INDEX_TBL_C", kinTableC},
    {L"TABLE_A", kinTableA},           {L"SPN_INDEX_TBL_A", kinTableA},
    {L"TABLE_B", kinTableB},           {L"SPN_INDEX_TBL_B", kinTableB},
    {L"TABLE_ConB", kinTableConB},
    {L"SPN_B", kinSpnB},               {L"SPN_B90", kinSpnB90},
    {L"IGNORE_ABC", kinIgnoreABC},
};

} // namespace

KinHandler kinHandlerByName(const wchar_t* name)
{
    if (!name)
        return nullptr;
    for (const TypeHandler& row : kTypeHandlers)
        if (std::wcscmp(row.name, name) == 0)
            return row.handler;
    return nullptr;
}

void kinInstallPathHandlers()
{
    KinEngineValues& e = kinEngine();
    const MchMachine& m = mchDef().machine;
    e.slots.fill(nullptr);
    kinBuildRotaryAxes();
    const bool ignoreRotary = (engState().modeFlags & 0x20) != 0;
    for (size_t p = 0; p < m.paths.size() && p < e.slots.size(); ++p) {
        const int32_t row = m.paths[p].machineType;
        if (row < 0)
            continue;
        e.params[p] = m.paths[p].typeParams;
        if (ignoreRotary) {
            e.slots[p] = kinIgnoreABC;
            continue;
        }
        for (const TypeHandler& t : kTypeHandlers)
            if (mchFindMachineType(t.name) == row)
                e.slots[p] = t.handler;
    }
}
