// The tool path the views draw: a chain of blocks of the run's tool positions, each block
// numbered. A reset leaves one empty block numbered 9999.
//
// The path keeps the steps of an arc move as the arc's stepping and a step count, and hands
// out the steps again when it is walked: an arc program's steps would otherwise cost gigabytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "motion/arc_stepping.h"
#include "sl_types.h"

constexpr int32_t kToolPathResetBlock = 9999;
constexpr size_t kToolPathBlockPoints = 1024; // points per block before the chain grows

struct ToolPathPoint {
    txpos point;
    int16_t stepType; // 3 cutting, 5 rapid
    int32_t arc = -1; // the arc move the step belongs to (viewToolPathArc), -1 for none
    // What the display filter tells steps apart by: the tool number, the work-coordinate
    // number, the arc's plane (-1 for other moves) and the motion-kind bits (1 << kind).
    int32_t tool = 0;
    int32_t workCoord = -1;
    int8_t plane = -1;
    uint16_t motionBits = 0;
    // The programmed feed rate of the step's move, and the cutting load the load analysis
    // measured last when the step was kept (kNoLoadMeasured: none).
    static constexpr float kNoLoadMeasured = -1;
    double feed = 0;
    float load = kNoLoadMeasured;
};

// An arc move of the path: its centre, the plane it turns in (0 XY, 1 ZX, 2 YZ) and where
// its steps lie.
struct ToolPathArc {
    txpos centre;
    ArcStepping stepping;
    int32_t plane;
};

struct ToolPathBlock {
    int32_t number = kToolPathResetBlock;
    std::vector<ToolPathPoint> points;
};

// Walks the chain block by block (never empty once reset); the block handed over is only
// valid during the call. The next block starts at the last point so the drawn line stays
// joined.
void viewForEachToolPathBlock(const std::function<void(const ToolPathBlock&)>& visit);
// The whole chain as blocks of points; for small paths (every point is made at once).
std::vector<ToolPathBlock> viewPathDisplayChain();
void viewResetToolPath();
// Adds the tool position of a cutting or rapid step; other step types are not drawn.
// A step of an arc move names the move's arc; its first step (startsArc) adds it.
// made is the arc stepping's last made step when the step may be it.
void viewAddToolPathPoint(const ToolPathPoint& step, const ToolPathArc* arc = nullptr, bool startsArc = false,
                          const ArcStepMade* made = nullptr);
// Steps from .. from + count - 1 of the newest arc, each looking like the step kept last,
// which must be that arc's step from - 1: false, nothing kept, when it is not.
bool viewExtendToolPathArc(int32_t from, int32_t count);
// The path's arc moves, in the order their first steps came. An arc handed out carries no
// serial: that tells only the stepping in execution from the last one.
size_t viewToolPathArcCount();
ToolPathArc viewToolPathArc(size_t index);
