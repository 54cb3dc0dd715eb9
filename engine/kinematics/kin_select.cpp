// Selection of each path's machine-type handler from the machine type its MULTIAXIS line
// named: the 42 names, aliases of one structure sharing a handler.
#include <cwchar>
#include <iterator>

#include "core/engine_state.h"
#include "core/message_list.h"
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
    {L"INGERSOLL", kinIngersoll},
    {L"GIMBLE", kinGimble},
    {L"SPN_AonB", kinSpnAonB},
    {L"SPN_AonC", kinSpnAonC},
    {L"SPN_BonA", kinSpnBonA},
    {L"SPN_BonC", kinGimble},
    {L"TABLE_ABC", kinTableABC},
    {L"TABLE_A", kinTableA},
    {L"TABLE_B", kinTableB},
    {L"TABLE_C", kinTableC},
    {L"TABLE_C_InvZ", kinTableCInvZ},
    {L"TABLE_AonB", kinTableAonB},
    {L"TABLE_AonC", kinTableAonC},
    {L"TABLE_BonA", kinTableBonA},
    {L"TABLE_BonC", kinTableBonC},
    {L"TABLE_ConA", kinTableConA},
    {L"TABLE_ConB", kinTableConB},
    {L"TABLE_ConB43", kinTableConB43},
    {L"SPN_A", kinSpnA},
    {L"SPN_B", kinSpnB},
    {L"SPN_B90", kinSpnB90},
    {L"SPN_B90_TBL_C", kinSpnB90TblC},
    {L"SPN_B_M0L90_TBL_C", kinSpnBM0L90TblC},
    {L"SPN_A_TBL_B", kinSpnATblB},
    {L"SPN_A_TBL_C", kinSpnATblC},
    {L"SPN_B_TBL_A", kinSpnBTblA},
    {L"SPN_B_TBL_C", kinSpnBTblC},
    {L"EX_SPN_B_TBL_C", kinExSpnBTblC},
    {L"SPN_INDEX_TBL_INDEX", kinTableBonC},
    {L"SPN_INDEX_TBL_A", kinTableA},
    {L"SPN_INDEX_TBL_B", kinTableB},
    {L"SPN_INDEX_TBL_C", kinTableC},
    {L"SPN_INDEX_TBL_YonC", kinSpnIndexTblYonC},
    {L"SPN_UINDEX", kinTableABC},
    {L"SPN_UINDEX_BonC", kinTableABC},
    {L"TURRET_TBL_C", kinTurretTblC},
    {L"TURRET_Bp90_TBL_C", kinTurretTblC},
    {L"TURRET_Bm90_TBL_C", kinTurretBm90TblC},
    {L"TGR_200", kinTgr200},
    {L"SPN_A90_TBL_BonC", kinTgr200},
    {L"SPN_A90_TBL_AonC", kinSpnA90TblAonC},
    {L"IGNORE_ABC", kinIgnoreABC},
};

constexpr long kMsgSlantAxesRefused = -1020;
constexpr long kLocationSlantAxes = 461;

// The definition whose inclined axis lines were checked, by its serial, and the answer.
struct AxisLineCheck {
    int32_t definition = -1;
    bool refused = false;
};
AxisLineCheck& axisLineCheck()
{
    static AxisLineCheck check;
    return check;
}

// Inclined axis lines need a type that turns about them: a definition that gives them to a
// type without that is reported once, and its axes turn about their plain lines.
void kinCheckRotateAxisAngle()
{
    int32_t& checkedDefinition = axisLineCheck().definition;
    bool& refused = axisLineCheck().refused;
    const int32_t definition = engState().definitionLoadSerial;
    if (mchDef().axes.slantAxes.empty())
        return;
    if (definition != checkedDefinition) {
        checkedDefinition = definition;
        txpos answer{0, 0, 0};
        refused = !kinCallHandler(answer, 52, nullptr, nullptr, nullptr, nullptr) || answer.x != 1.0;
        if (refused)
            msgReport(kMsgSlantAxesRefused, 0, kLocationSlantAxes, 0);
    }
    if (refused)
        kinDropSlantAxes();
}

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

void kinForgetAxisLineCheck() { axisLineCheck() = AxisLineCheck{}; }

void kinInstallPathHandlers()
{
    KinEngineValues& e = kinEngine();
    const MchMachine& m = mchDef().machine;
    e.slots.fill(nullptr);
    kinBuildRotaryAxes();
    const bool ignoreRotary = (engState().ncEngineModeFlags & 0x20) != 0;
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
    kinCheckRotateAxisAngle();
}
