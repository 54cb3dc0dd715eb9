// The run's link to the machine-model library: one loaded model, moved and checked with
// the axis value store.
#include "motion/vm_link.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cwchar>
#include <string>

#include <GL/gl.h>

#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/program_text.h"
#include "core/run_options.h"
#include "core/run_state.h"
#include "core/tool_state.h"
#include "kinematics/kin_rotary_axis.h"
#include "sl_matrix.h"
#include "motion/axis_values.h"
#include "motion/col_detail.h"
#include "motion/motion_state.h"
#include "motion/vm_history.h"
#include "gui_engine.h"
#include "gui_optimize.h"
#include "sl_view.h"
#include "vml_machine.h"
#include "core/engine_status.h"

constinit long g_vmModel = -1;

namespace {

// The run's position before the first manual move.
struct ManualMove {
    bool moved = false;
    std::array<double, kMachineAxes> values{};
    std::array<double, kFurtherValues> further{};
};
ManualMove g_manual;
long g_picked = 0;
// Each axis's stroke-limit switch as the model last gave it.
std::array<int16_t, kMachineAxes> g_axisFlags{};

// No work has this identifier: the works are drawn by the view's stock layer, in the
// work frame, not by the model.
constexpr long kNoWorkFilter = 0x7FFF;
constexpr long kDrawWire = 2, kDrawShaded = 1, kDrawPick = 0x10000001;

// Pairs touching by the tool assembly of the active set-up are left to the jig check.
constexpr long kToolAssemblyMask = 0x0E000000;
// Only the cutter's own pairs: the holder is what the stick-out must free.
constexpr long kCutterMask = 0x08000000;
constexpr double kStickOutStep = 1.0;
constexpr long kCompPropCheck = 22; // a component's collision check, "1" on
constexpr int32_t kAxisCodeX = 56, kAxisCodeY = 57, kAxisCodeZ = 58;

// The choice of rotary solutions keeps the axes in their stroke while a model is loaded,
// from where each axis stands, to the model's decimal tolerance.
bool strokeLinkOf(int axisIndex, double* position, double* tolerance)
{
    if (g_vmModel < 0 || axisIndex < 0 || axisIndex >= kMachineAxes)
        return false;
    *position = axisValues().current[static_cast<size_t>(axisIndex)];
    double decimal = 0.0;
    *tolerance = vmlGetDecimalVM(g_vmModel, &decimal) >= 0 && decimal > 0.0 ? decimal : 1e-10;
    return true;
}
const bool g_strokeLinkInstalled = (kinStrokeLinkSource() = strokeLinkOf, true);

std::wstring CurrentBlockText()
{
    return prgIsEmpty() ? L"" : prgBlockTextAt(prgCurrentBlockText(), 512);
}

// The pair and the tool at the collision, for the user's look at it later.
void keepCollisionDetail(long serial, const tagVmColInterfaces& pair)
{
    const PathMotion& path = motPathMotion();
    ColDetailRecord* r =
        grdNewColDetail(path.spindleSpeed, ncToolState().currentToolNumber, 0, 0, path.feedRate, path.toolPosition);
    if (!r)
        return;
    r->components[0] = pair.id1;
    r->components[1] = pair.id2;
    msgSetLinkedRecord(serial, r->serial);
}

void resetModelStatus()
{
    vmlInitShowStatus(g_vmModel);
    vmlInitErrorStatus(g_vmModel);
}

// The tool axis in the machine frame, pointing from the tip into the spindle: the spindle's
// z, or the axis of the attachment that carries the tool, through the spindle's set-up
// matrix. An angle head's tool is lengthened along its own axis, not the spindle's.
txpos toolAxis(const VmStickOutTool& tool)
{
    const txpos local = tool.onAttachment ? tool.attachmentAxis : txpos{0, 0, 1};
    txpos point{0, 0, 0};
    tagSLm4x4s m{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    const bool placed = vmlGetSetSpecPointMchPos(g_vmModel, kVmTypeTool, 0, 0, &point, &m) == 0;
    const txpos u = placed ? slMultiM3x3(local, &m) : local;
    const double n = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
    return n > 1e-10 ? txpos{u.x / n, u.y / n, u.z / n} : txpos{0, 0, 1};
}

// Moves the X, Y, Z targets by distance along the tool axis u.
void shiftTargets(const txpos& u, double distance)
{
    AxisValueStore& s = axisValues();
    const int axes[3] = {axisIndexOfReference(kAxisCodeX), axisIndexOfReference(kAxisCodeY),
                         axisIndexOfReference(kAxisCodeZ)};
    const double by[3] = {u.x * distance, u.y * distance, u.z * distance};
    for (int k = 0; k < 3; ++k)
        if (axes[k] >= 0)
            s.target[static_cast<size_t>(axes[k])] += by[k];
}

long holderCollides(double* values, double* further)
{
    const long hit = vmlCollisionCheck(g_vmModel, values, further, 0, kCutterMask, false);
    if (hit > 0)
        vmReportCollisions(0);
    return hit;
}

void checkCutter(long comp, bool on)
{
    if (comp >= 0)
        vmlSetCompProperty(g_vmModel, comp, on ? L"1" : L"0", kCompPropCheck);
}

// From the stick-out's pose the spindle is raised a step at a time, and the stick-out with
// it, until the holder is free of the machine, at most to twice the tool's length.
void raiseStickOut(const VmStickOutTool& tool, const txpos& u)
{
    AxisValueStore& s = axisValues();
    long hit = 1;
    while (hit > 0) {
        shiftTargets(u, kStickOutStep);
        *tool.stickOut += kStickOutStep;
        *tool.optimisedLength += kStickOutStep;
        s.current = s.target;
        s.furtherCurrent = s.furtherTarget;
        resetModelStatus();
        // the pose itself, not the millimetre the spindle rose through
        vmUpdateAxisPositions();
        hit = holderCollides(nullptr, nullptr);
        if (*tool.stickOut > 2.0 * tool.length) {
            msgReport(kMsgStickOutBeyondTwiceLength, 0, kLocationStickOut, 0);
            break;
        }
    }
    vmReportStrokeResult(0);
    resetModelStatus();
    axisOverTravelMarks().fill(0);
    if (vmlCollisionCheck(g_vmModel, nullptr, nullptr, 0, kCutterMask, false) > 0)
        msgReport(kMsgStickOutStillCollides, 0, kLocationStickOut, 0);
}

// The model carries the tool at its full length; the holder may come down to where the
// tool's stick-out puts it. The cutter then reaches below the tip by what the holder
// covers, so only the holder and what carries it are checked there.
void adjustStickOut()
{
    VmStickOutTool tool;
    const VmStickOutSource source = vmStickOutSource();
    if (!vmHolderOptimisationMode() || !source || !source(&tool) || !tool.stickOut || !tool.optimisedLength)
        return;
    AxisValueStore& s = axisValues();
    const AxisValueStore saved = s;
    const txpos u = toolAxis(tool);
    shiftTargets(u, -(tool.length - *tool.stickOut));
    checkCutter(tool.cutterComp, false);
    const bool meets = holderCollides(s.target.data(), s.furtherTarget.data()) > 0;
    if (meets)
        raiseStickOut(tool, u);
    s = saved;
    if (meets) { // the model back where the program stands
        resetModelStatus();
        axisOverTravelMarks().fill(0);
        vmUpdateAxisPositions();
        vmReportCollisions(0);
    }
    checkCutter(tool.cutterComp, true);
}

} // namespace

bool& vmStopAtCollision()
{
    static bool stop = false;
    return stop;
}

VmStickOutSource& vmStickOutSource()
{
    static VmStickOutSource source = nullptr;
    return source;
}

long& vmCurrentComp()
{
    static long current = -1;
    return current;
}

long vmLoadModel(const wchar_t* path)
{
    vmUnloadModel();
    const long slot = vmlLoadVM(path, -1, 0);
    if (slot < 0)
        return slot;
    g_vmModel = slot;
    // The engine's record of the model: tool postures keep the machine-frame tip offsets
    // only while one is loaded.
    engState().machineModelHandle = static_cast<int32_t>(slot);
    vmCurrentComp() = 0;
    vmApplyCollisionSwitch(false); // a fresh model checks nothing until told
    vmResetForRun();
    return slot;
}

bool vmHolderOptimisationMode() { return guiGetOptTBass() != 0; }

bool vmCollisionSwitchOn()
{
    return (runOptions().simSwitches & kSimMachineCollision) != 0 || guiGetOptTBass() != 0;
}

long vmApplyCollisionSwitch(bool withoutModel)
{
    if (g_vmModel < 0 && !withoutModel)
        return 0;
    return vmlSetColCheck(g_vmModel, vmCollisionSwitchOn() ? 1 : 0);
}

long vmUnloadModel()
{
    if (g_vmModel < 0)
        return 0;
    vmHistoryClear();
    const long result = vmlUnloadVM(g_vmModel);
    g_vmModel = -1;
    engState().machineModelHandle = -1;
    vmCurrentComp() = -1;
    return result;
}

void vmResetBlockErrors()
{
    if (g_vmModel >= 0)
        vmlInitErrorStatus(g_vmModel);
}

void vmResetForRun()
{
    if (g_vmModel < 0)
        return;
    g_manual.moved = false;
    vmlInitShowStatus(g_vmModel);
    vmlInitErrorStatus(g_vmModel);
    vmUpdateAxisPositions();
    vmlTouchStock(g_vmModel); // touch components come down onto the stock where the run starts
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
    if (g_vmModel < 0)
        return;
    const VmReplaySettings& r = vmReplaySettings();
    vmHistory().CloseSegment(r.replay ? r.replayCount : 0, ncToolState().currentToolNumber);
}

long vmUpdateAxisPositionsOfModel()
{
    AxisValueStore& s = axisValues();
    return vmlTranslate(g_vmModel, s.current.data(), s.furtherCurrent.data(), 0);
}

long vmReadAxisValues()
{
    if (g_vmModel < 0)
        return 0;
    return vmlGetAllAxisValue(g_vmModel, axisValues().current.data());
}

long vmReadAxisFlags()
{
    if (g_vmModel < 0)
        return kEngFailed;
    for (int axis = 0; axis < kMachineAxes; ++axis) {
        tagVmAxisElms property{};
        const bool read = vmlGetAxisProperty(g_vmModel, axis, &property) >= 0;
        g_axisFlags[static_cast<size_t>(axis)] = read ? property.strokeLimitOn : 0;
    }
    return 0;
}

const std::array<int16_t, kMachineAxes>& vmAxisFlags() { return g_axisFlags; }

long vmCheckCollisionOfModel()
{
    AxisValueStore& s = axisValues();
    const long result =
        vmlCollisionCheck(g_vmModel, s.target.data(), s.furtherTarget.data(), 0, kToolAssemblyMask, false);
    long divideCount = 0;
    if (result > 0) {
        if (vmReplaySettings().replay)
            divideCount = vmlGetColCheckDivideCount(g_vmModel);
        vmReportCollisions(0);
        if (vmStopAtCollision()) {
            msgReport(kMsgStopAtCollision, 0, kLocationStickOut, 0);
            engRunState().ncCycleStopRequest = 1; // after this block, also where errors go on
            vmHistoryAdd(divideCount);
            return result;
        }
    }
    adjustStickOut();
    vmHistoryAdd(divideCount);
    return result;
}

void vmReportCollisions(long flags, long location)
{
    tagVmColInterfaces pair{};
    while (vmlGetCollisionResult(g_vmModel, &pair) == 1) {
        wchar_t names[160];
        std::swprintf(names, 160, L"%ls / %ls", pair.name1, pair.name2);
        const bool manual = (flags & 1) != 0;
        const std::wstring block = manual ? std::wstring() : CurrentBlockText();
        const std::wstring detail = block + L" (" + names + L" )";
        ncSetErrorBlockText(detail.c_str());
        const long code = manual                       ? kMsgMachineCollisionManual
                          : vmHolderOptimisationMode() ? kMsgMachineCollisionHolderOpt
                                                       : kMsgMachineCollision;
        const long serial = msgReport(code, 0, location, flags, pair.name1, pair.name2, block);
        if (serial > 0)
            keepCollisionDetail(serial, pair);
    }
}

long vmTurnFurtherAxis(int slot, double value, long location)
{
    if (g_vmModel < 0 || slot < 0 || slot >= kFurtherValues)
        return 0;
    AxisValueStore& s = axisValues();
    std::array<double, kFurtherValues> further = s.furtherCurrent;
    further[static_cast<size_t>(slot)] = value;
    const long result = vmlCollisionCheck(g_vmModel, s.current.data(), further.data(), 0, kToolAssemblyMask, false);
    if (result > 0)
        vmReportCollisions(0, location);
    s.furtherCurrent[static_cast<size_t>(slot)] = s.furtherTarget[static_cast<size_t>(slot)] = value;
    vmUpdateAxisPositions();
    return result;
}

void vmReportStrokeResult(long flags)
{
    if (g_vmModel < 0)
        return;
    long axis = -1;
    while (vmlGetStrokeResult(g_vmModel, axis, &axis) == 0 && axis >= 0) {
        wchar_t number[32];
        std::swprintf(number, 32, (flags & 1) ? L"[AxisNo : %ld]" : L" [AxisNo : %ld]", axis + 1);
        const std::wstring block = (flags & 1) ? std::wstring() : CurrentBlockText();
        ncSetErrorBlockText(std::wstring(block).append(number).c_str());
        tagVmAxisElms property{};
        double value = 0.0;
        vmlGetAxisProperty(g_vmModel, axis, &property);
        vmlGetAxisValue(g_vmModel, axis, &value);
        const std::wstring name = property.name && *property.name ? std::wstring(property.name)
                                                                  : L"axis " + std::to_wstring(axis + 1);
        msgReport(axisBeyondStrokeCode(), 0, kLocationMachineReport, flags, name, value, property.strokeMin,
                  property.strokeMax, block);
    }
}

long vmBeginManualMove()
{
    if (g_vmModel < 0)
        return kEngFailed;
    if (!g_manual.moved) {
        const AxisValueStore& s = axisValues();
        g_manual.moved = true;
        g_manual.values = s.current;
        g_manual.further = s.furtherCurrent;
    }
    return 0;
}

bool vmIsManualMoved() { return g_manual.moved; }

void vmSetManualMoved(bool moved) { g_manual.moved = moved; }

bool vmRestoreManualMove()
{
    if (!g_manual.moved)
        return false;
    g_manual.moved = false;
    AxisValueStore& s = axisValues();
    s.current = s.target = g_manual.values;
    s.furtherCurrent = s.furtherTarget = g_manual.further;
    return true;
}

long vmApplyAxisValues(bool check, long flags)
{
    if (g_vmModel < 0)
        return kEngFailed;
    vmlInitShowStatus(g_vmModel);
    vmlInitErrorStatus(g_vmModel);
    axisOverTravelMarks().fill(0);
    AxisValueStore& s = axisValues();
    if (check && vmlCollisionCheck(g_vmModel, s.current.data(), s.furtherCurrent.data(), 0, kToolAssemblyMask, false) > 0)
        vmReportCollisions(flags);
    const long result = vmUpdateAxisPositions();
    vmReportStrokeResult(flags);
    return result;
}

void vmDrawModel(SLview* view, long flags)
{
    if (g_vmModel < 0 || !view)
        return;
    vmlDrawVM(g_vmModel, view, (flags & kDrawWire) ? kDrawWire : kDrawShaded, 0, kNoWorkFilter, nullptr);
}

long vmPickModel(SLview* view, int x, int y)
{
    if (g_vmModel < 0 || !view)
        return kEngFailed;
    const long picked = slPickView(
        view, x, y, [](void* v) { vmlDrawVM(g_vmModel, static_cast<SLview*>(v), kDrawPick, 0, kNoWorkFilter, nullptr); },
        view);
    g_picked = picked > 0 ? picked : 0;
    return g_picked;
}

bool& vmSpindleFrameOption()
{
    static bool on = false;
    return on;
}

bool vmPushSpindleFrame(long channel, long slot)
{
    if (!vmSpindleFrameOption() || g_vmModel < 0)
        return false;
    txpos point{};
    tagSLm4x4s setUp{};
    if (vmlGetSetSpecPointMchPos(g_vmModel, kVmTypeTool, channel, slot, &point, &setUp) != 0)
        return false;
    // the set-up's own turn, then the carrier's turn in the machine frame, then its place
    tagSLm4x4s carrierTurn{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    const long carrier = vmlGetVmSetSpecCompID(g_vmModel, kVmTypeTool, channel);
    if (carrier > 0)
        vmlGetVmCompMchPos(g_vmModel, carrier, nullptr, &carrierTurn);
    tagSLm4x4s frame = slM3x3Concate(setUp, carrierTurn);
    frame.m[3] = frame.m[7] = frame.m[11] = 0;
    frame.m[12] = point.x, frame.m[13] = point.y, frame.m[14] = point.z, frame.m[15] = 1;
    // a row-vector matrix with its translation in 12..14 is OpenGL's own layout
    glPushMatrix();
    glMultMatrixd(frame.m);
    return true;
}

void vmSetPickedComp(long comp) { g_picked = comp; }

long vmTakePickedComp()
{
    const long picked = g_picked;
    g_picked = 0;
    return picked;
}
