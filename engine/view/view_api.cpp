// The exported view functions: the view records' life, size, plane and drawing. GL is used
// only under the engine lock: the view is made current after locking and released before
// unlocking, so the run thread and the GUI thread never share a current context.
#include "gui_engine.h"
#include "gui_view.h"

#include "core/engine_lock.h"
#include "core/message_list.h"
#include "core/program_text.h"
#include "core/run_state.h"
#include "mchdef/mch_definition.h"
#include "motion/mof_file.h"
#include "motion/motion_sinks.h"
#include "motion/motion_state.h"
#include "core/lock_hand_over.h"
#include "sl_view.h"
#include "drawing/frame_outside_lock.h"
#include "view/tool_circles.h"
#include "view/view_font.h"
#include "view/tool_path.h"
#include "view/tool_path_filter.h"
#include "view/line_colours.h"
#include "drawing/tool_path_records.h"
#include "view/user_views.h"
#include "view/view_colours.h"
#include "view/view_draw.h"
#include "view/view_playback.h"
#include "drawing/view_postures.h"
#include "work/work_draw.h"
#include "work/work_units.h"

#include <GL/glu.h>

#include <algorithm>
#include <chrono>
#include "core/engine_status.h"
#include "core/modal_state.h"

namespace {

bool validSize(long width, long height) { return width > 0 && height > 0 && width < 32768 && height < 32768; }

postures* freeMainSlot()
{
    for (int i = 0; i < kViewMainSlots; ++i)
        if (!viewSlotTable()[static_cast<size_t>(i)].used)
            return &viewSlotTable()[static_cast<size_t>(i)];
    return nullptr;
}

long refuseView()
{
    msgReport(kViewErrNoSlot, 0, 0, kMsgNoBlockPosition);
    return kViewErrNoSlot;
}

// The run kind of a step whose redraw was left out for the interval, -1 when the last step
// that could redraw did: the run's end draws that frame, or a run quicker than the interval
// would leave the views short of where it stopped.
int32_t& skippedRedrawKind()
{
    static int32_t kind = -1;
    return kind;
}

// A run redraws at most every 100 ms: a frame of the stock costs a good part of that, and
// drawing at every step would slow the run many times over.
bool redrawDue(int32_t kind)
{
    using Clock = std::chrono::steady_clock;
    static Clock::time_point last{};
    const Clock::time_point now = Clock::now();
    if (now - last < std::chrono::milliseconds(100)) {
        skippedRedrawKind() = kind;
        return false;
    }
    last = now;
    skippedRedrawKind() = -1;
    return true;
}

// Every view in single block, else the active one, with the stock settled first.
void redrawRunViews(int32_t kind)
{
    runSettleStockForRedraw();
    for (long number = 0; number <= kViewLastNumber; ++number)
        if (kind == kRunSingleBlock || number == viewActiveNumber())
            viewRedrawReleasingLock(number, kViewDrawTileMode);
}

// Redraw on the run's steps: every view in single block, else the active one; never in a
// search or look-ahead run.
constexpr int32_t kNoArcPlane = -1;

// The plane an arc move turns in (0 XY, 1 ZX, 2 YZ), kNoArcPlane for other moves.
int32_t arcPlane(MotionRecordKind kind)
{
    switch (kind) {
    case MotionRecordKind::ArcCwXY: case MotionRecordKind::ArcCcwXY: return 0;
    case MotionRecordKind::ArcCwZX: case MotionRecordKind::ArcCcwZX: return 1;
    case MotionRecordKind::ArcCwYZ: case MotionRecordKind::ArcCcwYZ: return 2;
    default: return kNoArcPlane;
    }
}

// The arc of the move a step belongs to, so that the path can be written out as arcs; its
// centre and stepping only at its first step, the one step that hands the arc to the path.
bool currentArc(ToolPathArc* arc, bool firstStep)
{
    const CurrentMove& m = motionExecState();
    arc->plane = arcPlane(m.kind);
    if (arc->plane == kNoArcPlane)
        return false;
    if (firstStep) {
        arc->centre = m.centre;
        arc->stepping = motArcStepping();
    }
    return true;
}

// Whether a step of this run would redraw an open view. A run without views (a batch or
// command-line run) then skips reading the clock, which costs as much as a step's own work.
bool anyRedrawnViewOpen(int32_t kind)
{
    if (kind != kRunSingleBlock)
        return viewSlot(viewActiveNumber()) != nullptr;
    for (long number = 0; number <= kViewLastNumber; ++number)
        if (viewSlot(number))
            return true;
    return false;
}


bool clockwiseArc(MotionRecordKind kind)
{
    return kind == MotionRecordKind::ArcCwXY || kind == MotionRecordKind::ArcCwZX || kind == MotionRecordKind::ArcCwYZ;
}

// The step as the tool path keeps it, with what the display filter tells steps apart by.
ToolPathPoint pathStep(const txpos& point, int stepType, const ToolPathArc* arc)
{
    ToolPathPoint step{point, static_cast<int16_t>(stepType)};
    const PathMotion& path = motPathMotion();
    step.tool = static_cast<int32_t>(path.cutting.toolNumber);
    step.workCoord = static_cast<int32_t>(path.workOffsetNumber);
    step.feed = path.feedRate;
    step.load = viewLineColourLoadNow();
    int kind = kPathFeed;
    if (stepType == kMotionTypeRapid)
        kind = kPathRapid;
    else if (arc)
        kind = clockwiseArc(motionExecState().kind) ? kPathArcCw : kPathArcCcw;
    if (arc)
        step.plane = static_cast<int8_t>(arc->plane);
    step.motionBits = static_cast<uint16_t>(1u << kind);
    return step;
}


// Which block made the step the path kept (it keeps cutting and rapid steps only); the steps
// of a path drawn again from the record file name no block.
void noteStepBlock(int stepType, size_t steps)
{
    if (stepType != kMotionTypeCutting && stepType != kMotionTypeRapid)
        return;
    if (mofReplayingAllPaths())
        viewNoteToolPathSteps(-1, -1, steps);
    else
        viewNoteToolPathSteps(engRunState().blockIndex, prgCurrentBlockOffset(), steps);
}

// Adds the step to the path and gives it as kept. Most steps are of lines: they skip the
// arc's record altogether. (Inlined with the next: every step of a run passes both.)
[[gnu::always_inline]] inline ToolPathPoint keepStep(const txpos& point, int stepType)
{
    if (arcPlane(motionExecState().kind) == kNoArcPlane) {
        const ToolPathPoint step = pathStep(point, stepType, nullptr);
        viewAddToolPathPoint(step);
        return step;
    }
    ToolPathArc arc;
    const bool firstStep = motionExecState().stepIndex == 0;
    currentArc(&arc, firstStep);
    const ToolPathPoint step = pathStep(point, stepType, &arc);
    viewAddToolPathPoint(step, &arc, firstStep, &motLastArcStep());
    return step;
}

// What following a step does once the path kept it (steps of the step's block with it): the
// run's tool and work coordinates, the steps' block, the hand-over, the view's play and redraw.
[[gnu::always_inline]] inline void followKeptStep(const ToolPathPoint& step, const txpos& point, int stepType,
                                                  size_t steps)
{
    // what the run used, for the tool-path pane to list alone
    guiSetRunNCData(1, step.tool);
    if (step.workCoord >= 0)
        guiSetRunNCData(2, step.workCoord);
    noteStepBlock(stepType, steps);
    const int32_t kind = engRunState().runKind;
    if (kind != kRunContinuous && kind != kRunSingleBlock)
        return;
    // a view operation waits for one step or one redraw, not for the whole block
    runHandOverAtStep();
    if (!anyRedrawnViewOpen(kind))
        return;
    if (stepType == kMotionTypeCutting || stepType == kMotionTypeRapid)
        viewPlayStep(point, stepType);
    if (redrawDue(kind))
        redrawRunViews(kind);
}

void followTool(const txpos& point, int stepType) { followKeptStep(keepStep(point, stepType), point, stepType, 1); }

// An arc's steps from .. from + count - 1 in one go, like the step followed just before
// them: nothing is drawn on the way, so only a run no view redraws during takes them so.
// The move's first step hands the arc to the path, and the others extend that arc.
bool followToolSteps(int32_t from, int32_t count, int stepType)
{
    const int32_t kind = engRunState().runKind;
    if (motSinks().toolView != followTool || mofReplayingAllPaths() ||
        ((kind == kRunContinuous || kind == kRunSingleBlock) && anyRedrawnViewOpen(kind)))
        return false;
    const bool kept = stepType == kMotionTypeCutting || stepType == kMotionTypeRapid;
    if (motionExecState().stepIndex == 0) {
        // the others extend the arc the first one hands over, and their block is noted with it
        const txpos first = motArcStepPointMade(motArcStepping(), from);
        const ToolPathPoint step = keepStep(first, stepType);
        const bool extended = count > 1 && kept && viewExtendToolPathArc(from + 1, count - 1);
        followKeptStep(step, first, stepType, extended ? static_cast<size_t>(count) : 1);
        return count == 1 || !kept || extended;
    }
    if (!kept)
        return true;
    if (!viewExtendToolPathArc(from, count))
        return false;
    viewNoteToolPathSteps(engRunState().blockIndex, prgCurrentBlockOffset(), static_cast<size_t>(count));
    return true;
}

// The circle at a move's end goes with the move's steps when the display filter hides them.
void leaveToolCircle(double x, double y)
{
    if (!viewKeepsToolCircle(x, y))
        return;
    ToolPathArc arc;
    const bool onArc = currentArc(&arc, false);
    viewAddToolCircle(x, y, pathStep({x, y, motionExecState().stepPoint.z}, kMotionTypeCutting, onArc ? &arc : nullptr));
}

} // namespace

void viewDrawFrameTheRunLeftOut()
{
    const int32_t kind = skippedRedrawKind();
    skippedRedrawKind() = -1;
    if (kind >= 0 && anyRedrawnViewOpen(kind))
        redrawRunViews(kind);
}

void viewConnectMotion()
{
    viewResetToolPath();
    viewResetToolPathRecords();
    motSinks().toolView = followTool;
    motSinks().toolViewSteps = followToolSteps;
    motSinks().toolCircle = leaveToolCircle;
    motSinks().resetToolPath = viewResetToolPath;
}

long guiInitTxView(HWND, PlatDrawSurface* surface, long width, long height, const wchar_t*)
{
    if (!surface || !validSize(width, height))
        return kEngFailed;
    CEngineLockGuard lock;
    postures* slot = freeMainSlot();
    if (!slot)
        return refuseView();
    SLview* view = slCreateView();
    if (!view || slBuildView(view, surface, "engine") != 0) {
        slDestroyView(view);
        return refuseView();
    }
    viewBuildFont(view, surface);
    *slot = postures{};
    slot->used = true;
    slot->view = view;
    slot->surface = surface;
    viewApplySize(*slot, static_cast<int32_t>(width), static_cast<int32_t>(height));
    viewApplyBackground(view); // after the size: a gradient's picture has the view's size
    viewSetStdPlane(*slot, slot->plane);
    return static_cast<long>(slot - viewSlotTable().data());
}

long guiTermTxView(long number)
{
    CEngineLockGuard lock;
    postures* slot = viewSlotToDraw(number);
    if (!slot)
        return kEngFailed;
    slDestroyView(slot->view);
    *slot = postures{};
    return 0;
}

long guiSetActiveTxView(long number)
{
    CEngineLockGuard lock;
    if (!viewSlot(number))
        return kEngFailed;
    viewActiveNumber() = number;
    return 0;
}

long guiSetSizeTxView(long number, long width, long height)
{
    CEngineLockGuard lock;
    postures* slot = viewSlotToDraw(number);
    if (!slot || !validSize(width, height))
        return kEngFailed;
    if (viewApplySize(*slot, static_cast<int32_t>(width), static_cast<int32_t>(height)) != 0)
        return kEngFailed;
    viewRedraw(number, 0);
    return 0;
}

long guiSetPlaneTxView(long number, long plane)
{
    CEngineLockGuard lock;
    postures* slot = viewSlot(number);
    if (!slot || plane < 0 || plane == 4 || (plane > 9 && plane < kUserViewFirstPlane))
        return kEngFailed;
    if (plane >= kUserViewFirstPlane) {
        if (const long result = viewSetPlane(number, plane))
            return result;
    } else {
        viewSetStdPlane(*slot, static_cast<int32_t>(plane));
        slot->viewpoint = static_cast<int32_t>(plane);
    }
    viewRedraw(number, 0);
    return 0;
}

long guiGetLatheMchPlane()
{
    // the machine definition names its planes with the words the views use: the code of a
    // word maps to the view plane of that word
    struct PlaneOfCode {
        int32_t code;
        long view;
    };
    static constexpr PlaneOfCode kPlanes[] = {{10, 0}, {12, 1}, {13, 2}, {17, 5}, {18, 6}, {11, 7}};
    CEngineLockGuard lock;
    const int32_t code = mchDef().machine.lathePlane;
    for (const PlaneOfCode& p : kPlanes)
        if (p.code == code)
            return p.view;
    return 0;
}

long guiDrawTxView(long number)
{
    CEngineLockGuard lock;
    if (!viewSlot(number))
        return kEngFailed;
    return viewRedraw(number, 0);
}

void guiSetRedraw(long on)
{
    CEngineLockGuard lock;
    long& count = viewRedrawOffCount();
    if (on)
        count = std::max(0L, count - 1);
    else
        ++count;
}

long viewProjectPoint(long number, const txpos& world, double window[3])
{
    CEngineLockGuard lock;
    postures* slot = viewSlotToDraw(number);
    if (!slot || !window || !slBeginDraw(slot->view, 0))
        return kEngFailed;
    const txpos p = slGetGLScreenPoint3f(world);
    slEndDraw(slot->view, 0);
    window[0] = p.x;
    window[1] = p.y;
    window[2] = p.z;
    return 0;
}
