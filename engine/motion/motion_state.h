// Engine-wide records of the motion in execution: the current move, the five-axis block,
// the per-path executor fields, the run totals and the step state the interpolators share.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/axis_table.h"
#include "core/never_destroyed.h"
#include "motion/arc_stepping.h"
#include "motion/motion_record_kinds.h"
#include "sl_types.h"

struct CurrentMove {
    MotionRecordKind kind{};
    txpos start{0, 0, 0}, end{0, 0, 0}, centre{0, 0, 0};
    double startAngle = 0.0, endAngle = 0.0; // radians, the end including extra turns
    double radius = 0.0;
    // The length of the tool's path on the work of a move whose axes do not travel it (a
    // polar point: radius and C); 0 when the axes' motion is the path.
    double pathLength = 0.0;
    int32_t stepCount = 1, stepIndex = 0;
    txpos prevStepPoint{0, 0, 0}, stepPoint{0, 0, 0};
    double helicalEnd = 0.0, turns = 0.0;
    int32_t arcMode = 0;
    double radiusChangePerTurn = 0.0, advancePerTurn = 0.0;
};
extern constinit CurrentMove g_currentMove; // read many times a block
inline CurrentMove& motionExecState() { return g_currentMove; }

// The five-axis block: the values of the last transform record (scaling, rotation, mirror,
// rotary transform), which the kinematics' transforms take, and of the five-axis point
// record. The moves take their values as typed records of their own (interpolators.h).
using FiveAxisMove = std::array<double, 21>;
FiveAxisMove& motFiveAxisMove();

// The current tool's data in the path's motion state, filled from a tool-data record:
// toolValue = tool kind code x 100000000 + tool number, negative for no cutting tool.
struct CuttingData {
    double toolValue = 0.0, diameter = 0.0, toolLength = 0.0, edgeLength = 0.0;
    double angleValue = 0.0, lengthValue = 0.0, valueC = 0.0, valueD = 0.0;
    double cutColour = 0.0, holderNumber = 0.0, toolChannel = 0.0, toolNumber = 0.0;
};
constexpr int kToolBlockValues = 12;
static_assert(sizeof(CuttingData) == kToolBlockValues * sizeof(double));
constexpr int kProfileRows = 3, kProfileValues = 8;

struct ToolProfileSet {
    int32_t index = 0;
    std::array<std::array<double, kProfileValues>, kProfileRows> rows{};
};

// The executor's own fields of a path.
struct PathMotion {
    txpos lastPosition{0, 0, 0};
    txpos lastStepPoint{0, 0, 0};
    txpos toolPosition{0, 0, 0}; // for the views
    // Machine position of the origin of the frame the records' points are given in (the
    // tool position of the last current-position record): the executor adds it to every
    // point, so its positions and the cut are in machine coordinates of the tool tip
    // whatever work offset, coordinate shift or machine-coordinate block produced them.
    txpos frameOrigin{0, 0, 0};
    txpos toolOffsetVector{0, 0, 0}; // tool tip to the spindle point, of the same record
    // Where the additional axes parallel to X, Y or Z (a quill W along Z) carry the tool tip
    // beyond the point of the records: set by the interpreter as those axes move, added to
    // every point the executor reads, while the machine's X, Y and Z stay where they are.
    txpos parallelShift{0, 0, 0};
    double sequenceNumber = 0.0;
    CuttingData cutting;
    std::array<double, 2> toolValues{};
    std::array<ToolProfileSet, 4> profiles{};
    double feedRate = 0.0, spindleSpeed = 0.0, pathValue3 = 0.0;
    double workOffsetNumber = -1.0;
    int32_t toolStation = 0, toolStationSecond = 0;
    int32_t attachment = 0;
    // How the tables stood at the last step: the last step point lies on the work where the
    // tables at these angles put it (kinWorkPointAt), whatever they did since; unless the
    // step's points were the work's own (no tables, turning, a five-axis tip mode).
    std::array<double, 3> lastStepAngles{};
    bool lastStepOnTables = false;
    // The last step's point on the work, when its cut worked it out, and the machine point it
    // belongs to (the next step starts there unless the position was set since).
    txpos lastStepWorkPoint{0, 0, 0}, lastStepWorkPointOf{0, 0, 0};
    bool lastStepWorkPointKnown = false;
};
// Read many times a block, so reached without a call; constant-initialised, hence safe to
// use from any static initialiser.
extern constinit std::array<PathMotion, kMaxPaths> g_allPathMotion;
inline std::array<PathMotion, kMaxPaths>& motAllPathMotion() { return g_allPathMotion; }
inline PathMotion& motPathMotion() // of the current path
{
    const int32_t p = ncCurrentPath();
    return g_allPathMotion[(p >= 0 && p < kMaxPaths) ? p : 0];
}

// One step of the current record, as the step list keeps it for drawing.
struct StepEntry {
    txpos point{0, 0, 0};
    uint8_t typeByte = 0, colour = 0;
};

// The current record's steps. Steps of an arc taken in one go are kept as a span of the
// arc's stepping and made when the list is read, so a long arc costs no point it is not
// asked for.
class StepList {
public:
    void push_back(const StepEntry& e) { (span_.count > 0 ? tail_ : head_).push_back(e); }
    void pushArcSpan(const ArcStepping& a, int32_t from, int32_t count, uint8_t typeByte, uint8_t colour);
    void clear()
    {
        head_.clear();
        tail_.clear();
        span_.count = 0;
    }
    size_t size() const { return head_.size() + static_cast<size_t>(span_.count) + tail_.size(); }
    bool empty() const { return size() == 0; }
    StepEntry& back();
    // The steps in order, the span made.
    const std::vector<StepEntry>& entries() const;
    operator const std::vector<StepEntry>&() const { return entries(); }
    std::vector<StepEntry>::const_iterator begin() const { return entries().begin(); }
    std::vector<StepEntry>::const_iterator end() const { return entries().end(); }

private:
    struct Span {
        ArcStepping stepping;
        int32_t from = 0, count = 0;
        uint8_t typeByte = 0, colour = 0;
    };
    void makeSpan() const;
    mutable std::vector<StepEntry> head_, tail_; // before and after the span
    mutable Span span_;
};

struct RunTotals {
    double rapidLength = 0.0, rapidTime = 0.0;
    double cutLength = 0.0, cutLength2 = 0.0, cutTime = 0.0;
    double rotaryTime = 0.0;
    double runCutVolume = 0.0;
    txpos previousDirection{0, 0, 0};
    bool toolLifeWarned = false;
};
RunTotals& motRunTotals();

// Step state shared by the interpolators and the stock engines.
constexpr int16_t kStepFlagLast = 0x80;
struct StepState {
    int16_t flagWord = 0;
    double fraction = 0.0;
    bool rotaryMove = false;
    bool newRecord = true;       // only steps of a freshly put record cut
    bool suppressUpdates = false;
    StepList steps; // the current record's steps
    uint8_t lastTypeByte = 0, lastColour = 0;
    tagMinMax3 box{999999.999999, 999999.999999, 999999.999999, -999999.999999, -999999.999999, -999999.999999};
    bool pendingStartSet = false;
    txpos pendingStart{0, 0, 0};
};
extern constinit NeverDestroyed<StepState> g_stepState;
inline StepState& motStepState() { return g_stepState.value; }
