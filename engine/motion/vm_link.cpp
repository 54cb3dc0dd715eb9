// The run's link to the machine-model library: one loaded model, moved and checked with
// the axis value store.
#include "motion/vm_link.h"

#include <algorithm>
#include <cwchar>
#include <string>

#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/program_text.h"
#include "core/tool_state.h"
#include "motion/axis_values.h"
#include "motion/vm_history.h"
#include "vml_machine.h"

namespace {

long g_model = -1;

// Pairs touching by the tool assembly of the active set-up are left to the jig check.
constexpr long kToolAssemblyMask = 0x0E000000;

std::wstring CurrentBlockText()
{
    return prgIsEmpty() ? L"" : prgBlockTextAt(prgCurrentBlockPosition(), 512);
}

} // namespace

long vmModelNumber()
{
    return g_model;
}

long vmLoadModel(const wchar_t* path)
{
    vmUnloadModel();
    const long slot = vmlLoadVM(path, -1, 0);
    if (slot < 0)
        return slot;
    g_model = slot;
    // The engine's record of the model: tool postures keep the machine-frame tip offsets
    // only while one is loaded.
    engState().machineModelHandle = static_cast<int32_t>(slot);
    vmlSetColCheck(slot, 1);
    vmResetForRun();
    return slot;
}

long vmUnloadModel()
{
    if (g_model < 0)
        return 0;
    vmHistoryClear();
    const long result = vmlUnloadVM(g_model);
    g_model = -1;
    engState().machineModelHandle = -1;
    return result;
}

void vmResetForRun()
{
    if (g_model < 0)
        return;
    vmlInitShowStatus(g_model);
    vmlInitErrorStatus(g_model);
    vmUpdateAxisPositions();
    // the replay starts where the run does
    const AxisValueStore& s = axisValues();
    CVmMotion start;
    std::copy(s.current.begin(), s.current.end(), start.values.begin());
    std::copy(s.furtherCurrent.begin(), s.furtherCurrent.end(), start.values.begin() + kMachineAxes);
    vmHistoryClear();
    vmHistory().Add(start, 1);
}

void vmCheckCollisionSteps()
{
    if (g_model < 0)
        return;
    const VmReplaySettings& r = vmReplaySettings();
    vmHistory().CloseSegment(r.replay ? r.replayCount : 0, ncToolState().currentToolNumber);
}

long vmUpdateAxisPositions()
{
    if (g_model < 0)
        return 0;
    AxisValueStore& s = axisValues();
    return vmlTranslate(g_model, s.current.data(), s.furtherCurrent.data(), 0);
}

long vmCheckCollisionNow()
{
    if (g_model < 0)
        return 0;
    AxisValueStore& s = axisValues();
    const long result =
        vmlCollisionCheck(g_model, s.target.data(), s.furtherTarget.data(), 0, kToolAssemblyMask, false);
    long divideCount = 0;
    if (result > 0) {
        if (vmReplaySettings().replay)
            divideCount = vmlGetColCheckDivideCount(g_model);
        vmReportCollisions(0);
    }
    vmHistoryAdd(divideCount);
    return result;
}

void vmReportCollisions(long flags)
{
    tagVmColInterfaces pair{};
    while (vmlGetCollisionResult(g_model, &pair) == 1) {
        wchar_t names[160];
        std::swprintf(names, 160, L"%ls / %ls", pair.name1, pair.name2);
        const std::wstring detail = CurrentBlockText() + L" (" + names + L" )";
        ncSetErrorBlockText(detail.c_str());
        msgReport(kMsgMachineCollision, 0, kLocationMachineReport, flags);
    }
}
