// The machine model during a run: the loaded model follows the axis value store step by
// step, every step is checked for colliding components before the axes move, and each
// colliding pair is reported (-5020) with the block that drove it.
#pragma once

#include <array>
#include <cstdint>

#include "motion/axis_values.h"
#include "sl_types.h"

struct SLview;

constexpr long kMsgMachineCollision = -5020;
constexpr long kMsgMachineCollisionHolderOpt = -5055;
constexpr long kMsgMachineCollisionManual = -5022; // a move of the axes by hand has no block
constexpr long kLocationMachineReport = 392;
constexpr long kMsgStickOutStillCollides = -3152;
constexpr long kMsgStickOutBeyondTwiceLength = -3154;
constexpr long kMsgStopAtCollision = -3155;
constexpr long kLocationStickOut = 17;

// The current milling tool as the holder optimisation lengthens it against the model: its
// length, the two stick-out figures it raises (how far the tool sticks out of its holder,
// and the optimised length kept beside it), the model's component of its cutter (-1 for
// none) and, when an attachment carries it, the tool axis from the attachment's holder
// matrix in the spindle's frame (from the tip into the holder).
struct VmStickOutTool {
    double length = 0.0;
    double* stickOut = nullptr;
    double* optimisedLength = nullptr;
    long cutterComp = -1;
    bool onAttachment = false;
    txpos attachmentAxis{0, 0, 1};
};
// Installed by the holder optimisation, which knows the tools: false when the path's
// current tool is no milling tool.
using VmStickOutSource = bool (*)(VmStickOutTool* out);
VmStickOutSource& vmStickOutSource();

// While the holder optimisation runs on the tile stock, the model's collisions and the axes'
// over-travel are reported under numbers of their own: they are what the optimisation meets,
// not faults of the program.
bool vmHolderOptimisationMode();

// The settings' stop at collisions: a step the model finds colliding stops the run after
// its block (-3155), and the holder optimisation lengthens nothing there.
bool& vmStopAtCollision();

// Model number of the loaded machine model, -1 when none is loaded. Every step asks.
extern constinit long g_vmModel;
inline long vmModelNumber() { return g_vmModel; }
// Loads a machine file as the run's model, its collision check following the switch; the
// model number or the model's status. The previous model is unloaded first.
long vmLoadModel(const wchar_t* path);
long vmUnloadModel();
// The model's collision check: on with the simulation switch, or while the tool-length
// optimisation runs on the tile stock.
bool vmCollisionSwitchOn();
// Hands the switch to the loaded model (without one only when asked, and then the model
// library's refusal is the result); the model's status, 0 when nothing was handed.
long vmApplyCollisionSwitch(bool withoutModel);
// The manager's current component: 0 after a load, -1 without a model.
long& vmCurrentComp();
// Brings the model to the run's start: status cleared, axes at the store's values.
void vmResetForRun();
// Before each block: the collisions and over-strokes found so far are forgotten, so the same pair or
// axis going wrong again later is reported again.
void vmResetBlockErrors();
// Checks the step from the current axis values to the targets and reports what collides;
// then the run stops at the collision when the settings say so, or else, while the holder
// optimisation runs, the tool's stick-out is lengthened until its holder clears the model.
// The model's result, 0 without a model. Every step asks, so the test for a model is made
// inline and the ...OfModel forms run only with one loaded.
long vmCheckCollisionOfModel();
inline long vmCheckCollisionNow() { return g_vmModel < 0 ? 0 : vmCheckCollisionOfModel(); }
// Moves the model's axes to the store's current values; the model's result.
long vmUpdateAxisPositionsOfModel();
inline long vmUpdateAxisPositions() { return g_vmModel < 0 ? 0 : vmUpdateAxisPositionsOfModel(); }
// The other way: the model's 15 axis values become the current axis values (a model moved
// outside the run's moves is shown as it stands); the model's result, 0 without a model.
long vmReadAxisValues();
// Stores each axis's stroke-limit switch from the model (0 for an axis it cannot give):
// 0, -1 without a model. vmAxisFlags holds what the last read stored.
long vmReadAxisFlags();
const std::array<int16_t, kMachineAxes>& vmAxisFlags();
// flags bit 0: the axes were moved by hand, not by the program's block
void vmReportCollisions(long flags, long location = kLocationMachineReport);
// Turns further axis slot (a head or turret axis of the model) to value: the turn from the
// store's current values is checked and each colliding pair reported at location, then the
// slot's current value and target are value and the model's axes follow. The check's
// result, 0 without a model or for a slot out of range.
long vmTurnFurtherAxis(int slot, double value, long location);
// At the end of a block: closes the block's segment of the collision history, keeping the
// replay count's last blocks while the replay is on, none while it is off.
void vmCheckCollisionSteps();

// Axes the model reports beyond their stroke, as -5021 with "[AxisNo : n]" (flags bit 0)
// or the block text before it.
void vmReportStrokeResult(long flags);
// Before a jog or manual move: the first one marks the model as moved by hand and keeps
// the axis values, so that the run's position can be restored. -1 without a model.
long vmBeginManualMove();
bool vmIsManualMoved();
void vmSetManualMoved(bool moved);
// Restores the values kept by the first manual move as current values and targets and
// clears the mark; false when the model was not moved by hand.
bool vmRestoreManualMove();
// The model follows the current axis values after a manual change: status reset, the
// check from the current values when asked (collisions reported with the flags), the
// axes moved and their strokes reported. The axis move's result.
long vmApplyAxisValues(bool check, long flags);

// Draws the model into the view's current frame: shaded (flags bit 1 wire), works left to
// the view's own stock drawing. The pick form draws under component names and remembers
// the nearest component at the window point (x, y from the top): its identifier, 0 for
// none, -1 without a model or view.
void vmDrawModel(SLview* view, long flags);
long vmPickModel(SLview* view, int x, int y);
// The display switch that draws the tool where the loaded model's spindle holds it (the
// channel's tool set at its set-up slot) instead of at the program's tip position; off
// until the settings say otherwise.
bool& vmSpindleFrameOption();
// With the switch on and the model's tool set of the channel placed at that slot: pushes
// the spindle's frame (tip at the origin, tool axis +Z) on the GL matrix stack and gives
// true, the caller pops it. False, with the stack untouched, otherwise.
bool vmPushSpindleFrame(long channel, long slot);
// The component the last pick found, cleared by the read.
long vmTakePickedComp();
void vmSetPickedComp(long comp);
