// The machine-model manager's calls that keep engine state or combine several library
// calls: saving and checking machine files, the current component and the pick, jog and
// manual moves with their restore, names and the tree, display switches.
#include <algorithm>
#include <cwchar>
#include <iterator>

#include "core/message_list.h"
#include "gui_vm.h"
#include "motion/axis_values.h"
#include "motion/vm_history.h"
#include "motion/vm_link.h"
#include "vml_machine.h"
#include "core/engine_status.h"

namespace {

constexpr long kMsgModelNotSaved = -1993;
constexpr long kSaveFormatCurrent = 0x20000000;
constexpr long kFirstSpecialComp = 1000;
constexpr long kManualReportFlags = 9; // stroke detail without the block text
constexpr long kRotaryMoveType = 1;

// on unless the settings switch it off
bool g_activeAxisDisplay = true;

// A negative model number means that no machine model is loaded; the guards in this file rest on
// that.
bool noModel() { return vmModelNumber() < 0; }

// The path is stored as the error text ahead of the report, because the msgReport call here is
// handed only codes. A null path becomes an empty text.
void reportWithPath(long code, long cause, long location, const wchar_t* path)
{
    ncSetErrorText(path ? path : L"");
    msgReport(code, cause, location, 1);
}

// Manual moves: the targets become current and the model follows with the check.
long applyManualTargets(const double* values, const double* further)
{
    // Each current value moves to previous before the new target is stored, so the step has a
    // start and an end. This only fills the store: the callers must call vmApplyAxisValues
    // afterwards to bring the model along.
    AxisValueStore& s = axisValues();
    for (int i = 0; i < kMachineAxes; ++i) {
        s.previous[static_cast<size_t>(i)] = s.current[static_cast<size_t>(i)];
        s.target[static_cast<size_t>(i)] = values[i];
        s.moved[static_cast<size_t>(i)] = 1;
    }
    // Without further values those axes keep their targets and flags. The moved flags are one row,
    // main axes first, so further axis i has its flag at kMachineAxes + i.
    if (further)
        for (int i = 0; i < kFurtherValues; ++i) {
            s.furtherPrevious[static_cast<size_t>(i)] = s.furtherCurrent[static_cast<size_t>(i)];
            s.furtherTarget[static_cast<size_t>(i)] = further[i];
            s.moved[static_cast<size_t>(kMachineAxes + i)] = 1;
        }
    axisValuesCommit();
    return 0;
}

} // namespace

long guiVmSave(const wchar_t* path, long options)
{
    if (noModel() || !path)
        return kEngFailed;
    const long result = vmlSaveVM(vmModelNumber(), path, kSaveFormatCurrent, options);
    if (result < 0)
        reportWithPath(kMsgModelNotSaved, result, 0x1000166, path);
    return result;
}

long guiCheckMsfFileVer(const wchar_t* path)
{
    // A null path takes the same way as an unreadable file: result is -1 and the failure is
    // reported with an empty name.
    long format = 0;
    const long result = path ? vmlGetMsfFileVersion(path, &format) : -1;
    if (result < 0) {
        reportWithPath(kMsgMachineModelNotLoaded, result, 0x4000166, path);
        return result;
    }
    // The bit tested has the value of kSaveFormatCurrent, which guiVmSave passes. A format of
    // 0x20000000 gives 0, a format without that bit gives 1, and a failure has already returned
    // its negative code.
    return (format & 0x20000000) == 0 ? 1 : 0;
}

long guiVmAllUnload()
{
    vmHistoryClear();
    const long result = vmUnloadModel();
    vmlUnloadVM(-1);
    return result;
}

long guiSetCurVmCompID(long id)
{
    if (noModel())
        return kEngFailed;
    // This is the id that guiSetHiLightVmComp later hands to the library and guiGetCurVmCompID
    // gives back.
    vmCurrentComp() = id;
    return 0;
}

long guiGetCurVmCompID() { return noModel() ? kEngFailed : vmCurrentComp(); }

long guiIsSpecComp(long id)
{
    if (noModel())
        return kEngFailed;
    // The limit itself counts as special: 999 gives 0 and 1000 gives 1.
    return id >= kFirstSpecialComp ? 1 : 0;
}

long guiSetHiLightVmComp() { return vmlSetHiLightComp(vmModelNumber(), vmCurrentComp()); }

long guiGetVmPickedCompID() { return vmTakePickedComp(); }

long guiVmJogMove(long axis, long direction)
{
    if (noModel() || axis < 0 || axis >= kMachineAxes)
        return kEngFailed;
    // The axis type is asked for before the manual move begins, so a failed lookup leaves the axis
    // values as they were. A negative type is no error: the call returns 0 and nothing moves.
    long type = 0;
    if (const long r = vmlGetAxisMoveType(vmModelNumber(), axis, &type); r < 0)
        return r;
    if (type < 0)
        return 0;
    vmBeginManualMove();
    AxisValueStore& s = axisValues();
    // applyManualTargets writes a target for each main axis, so the axes that are not jogged must
    // be passed their current values or they would move too.
    double values[kMachineAxes];
    for (int i = 0; i < kMachineAxes; ++i)
        values[i] = s.current[static_cast<size_t>(i)];
    const double step = type == kRotaryMoveType ? vmJogSteps().rotary : vmJogSteps().linear;
    double& v = values[axis];
    // Directions other than 1 and -1 send the axis to zero. With the axis at 10 and a step of 0.5,
    // direction 1 gives 10.5, -1 gives 9.5 and 0 gives 0.
    v = direction == 1 ? v + step : direction == -1 ? v - step : 0.0;
    applyManualTargets(values, nullptr);
    return vmApplyAxisValues(true, kManualReportFlags);
}

long guiVmManualMove(const double* values, const double* further)
{
    if (noModel() || !values)
        return kEngFailed;
    vmBeginManualMove();
    applyManualTargets(values, further);
    return vmApplyAxisValues(true, kManualReportFlags);
}

long guiGetMoveAxisList(tagGUIVmMoveAxisList* list)
{
    if (noModel() || !list)
        return kEngFailed;
    *list = {};
    // The list is cleared first, so a failed read hands back an empty one. The values are read
    // into the shared store here, and the loop below copies them from there.
    if (const long r = vmReadAxisValues(); r < 0)
        return r;
    vmReadAxisFlags();
    for (int i = 0; i < kGuiVmMoveAxes && i < kMachineAxes; ++i) {
        tagGUIVmMoveAxisProperty property{};
        // Any nonzero result ends the listing, a positive one too; the axes before it are already
        // filled in.
        if (const long r = guiGetMoveAxisProperty(i, &property); r != 0)
            return r;
        list->directions[i] = property.direction;
        list->values[i] = axisValues().current[static_cast<size_t>(i)];
        list->limitOn[i] = vmAxisFlags()[static_cast<size_t>(i)];
        std::copy(std::begin(property.name), std::end(property.name), list->names[i]);
        // The whole name array is copied, so the last cell is forced to zero to keep the text
        // terminated even when the name fills it.
        list->names[i][std::size(list->names[i]) - 1] = 0;
    }
    return 0;
}

long guiSetVmAxisVal(const double* values, const double* further, long check)
{
    if (noModel() || !values)
        return kEngFailed;
    vmBeginManualMove();
    applyManualTargets(values, further);
    // Here the model is moved with false, where guiVmManualMove passes true. Collisions are looked
    // for only when check is 1, and hits go to vmReportCollisions, not into the result.
    vmApplyAxisValues(false, kManualReportFlags);
    if (check == 1 && vmlCollisionCheck(vmModelNumber(), nullptr, nullptr, 0, 0x0E000000, false) > 0)
        vmReportCollisions(kManualReportFlags);
    return 0;
}

long guiVmIsManualMoved() { return noModel() ? kEngFailed : (vmIsManualMoved() ? 1 : 0); }

void guiVmSetManualMoved(long flag) { vmSetManualMoved(flag != 0); }

long guiLoadVmAxisVal()
{
    if (noModel())
        return kEngFailed;
    // With nothing to restore the call ends with 0 and the model is not moved.
    if (!vmRestoreManualMove())
        return 0;
    return vmApplyAxisValues(false, kManualReportFlags);
}

long guiGetVmMchAxisAngle(txpos* out) { return out ? vmlGetMchAxisAngle(vmModelNumber(), out) : kEngFailed; }

long guiGetVmMachineName(wchar_t* text) { return text ? vmlGetMchName(vmModelNumber(), text) : kEngFailed; }

long guiGetVmCompName(long id, wchar_t* text) { return text ? vmlGetCompName(vmModelNumber(), id, text) : kEngFailed; }

long guiGetVmChildCompID(long id, long index) { return vmlGetChildCompID(vmModelNumber(), id, index); }

long guiGetCompGroupNo(long id) { return vmlGetCompGroupNo(vmModelNumber(), id); }

void guiSetVmOptionRender(long mode) { vmlSetOptionRenderMode(mode); }

long guiSetVmArrowPosition(long id, txpos* from, txpos* to)
{
    return vmlSetArrowPosition(vmModelNumber(), id, from, to);
}

void guiSetVmActAxis(int16_t on) { g_activeAxisDisplay = on != 0; }

uint8_t guiIsVmActAxis() { return g_activeAxisDisplay ? 1 : 0; }

long guiGetSpecMoveAxisList(tagGUIVmSpecMoveAxisList* list)
{
    const long model = vmModelNumber();
    if (!list || model < 0)
        return kEngFailed;
    *list = {};
    long directions[kGuiVmFurtherAxes] = {};
    if (const long r = vmlGetAllSpecAxisDir(model, directions); r < 0)
        return r;
    AxisValueStore& s = axisValues();
    // The values are read straight into the shared store, so asking for this list also refreshes
    // furtherCurrent for the manual moves. The directions come first: if they fail, the store is
    // untouched.
    if (const long r = vmlGetAllSpecAxisValue(model, s.furtherCurrent.data()); r < 0)
        return r;
    for (int i = 0; i < kGuiVmFurtherAxes && i < kFurtherValues; ++i) {
        list->directions[i] = static_cast<int32_t>(directions[i]);
        list->values[i] = s.furtherCurrent[static_cast<size_t>(i)];
    }
    return 0;
}

void guiSetVmCollisionStop(int16_t on) { vmStopAtCollision() = on != 0; }

int16_t guiGetVmCollisionStop() { return vmStopAtCollision() ? 1 : 0; }
