#include "gridstock/five_axis_interference.h"

#include <algorithm>
#include <unordered_map>

#include "gridstock/five_axis_cut.h"
#include "gridstock/grid_model.h"
#include "gridstock/sweep_blocks.h"
#include "tools/cut_profile.h"
#include "txl_types.h"

namespace {

constexpr int16_t kMotionCutting = 3;
constexpr int16_t kMotionRapid = 5;

bool twoStageOnRapid(int32_t kind) { return kind == kToolTSlot || kind == kToolTSlot2 || kind == kToolBackBore; }

// The column interval a stage's sweep covers, by head record.
std::unordered_map<int32_t, std::pair<int32_t, int32_t>>& probeColumns()
{
    static std::unordered_map<int32_t, std::pair<int32_t, int32_t>> columns;
    return columns;
}

void probeCell(int32_t ix, int32_t iy, const int32_t* heights, const uint16_t*, uint16_t, uint16_t)
{
    const GridStock& g = grdModel();
    if (ix < 0 || iy < 0 || ix > g.nx || iy > g.ny)
        return;
    const int32_t lo = std::min(heights[0], heights[1]), hi = std::max(heights[0], heights[1]);
    auto [it, fresh] = probeColumns().try_emplace(grdHeadRecord(g, ix, iy), lo, hi);
    if (!fresh) {
        it->second.first = std::min(it->second.first, lo);
        it->second.second = std::max(it->second.second, hi);
    }
}

// Marks the spans of every probed column that the interval passes through; 1 for a hit, -1
// for a near miss within one cell, 0 for neither.
int32_t markColumns()
{
    const GridStock& g = grdModel();
    const int32_t near = std::max(1, grdRound(g.hs / g.sx));
    const int64_t limit = static_cast<int64_t>(g.firstPool2Record) + static_cast<int64_t>(g.pool2.size());
    int32_t result = 0;
    for (const auto& [head, interval] : probeColumns()) {
        CellRecord* r = gridCellPtr(head);
        for (int64_t steps = 0; steps <= limit; ++steps) {
            const int32_t top = r->span.top & kGridHeightBits, bottom = r->span.bottom & kGridHeightBits;
            if (top > bottom) {
                if (std::min(top, interval.second) - std::max(bottom, interval.first) > 1) {
                    r->span.sideAttr = kInterferenceMark;
                    result = 1;
                } else if (result == 0 && interval.first < top + near && interval.second > bottom - near) {
                    result = -1;
                }
            }
            if (r->link == 0 || (r->link & ~kLinkNumber) || static_cast<int64_t>(r->link) >= limit)
                break;
            r = gridCellPtr(static_cast<int32_t>(r->link));
        }
    }
    return result;
}

// One stage: the levels swept along the state's move, the columns they cover tested.
int32_t runStage(const InterferenceStage& stage, const CutToolProfile& p)
{
    FiveAxisCutState& s = grdFiveAxisState();
    // a tool stage ends at the holder's first level, whose ring is the holder's: the tool's
    // part of the stage is the solid up to the level below it
    const int32_t last = stage.kind == kStageHolder ? stage.last : std::min(stage.last, p.holderStart - 1);
    // the swept hexagons in blocks first: a stage whose blocks meet no material within a cell
    // can neither hit nor come near
    if (sweepScreenStage(stage.kind, stage.first, last, p, s.start, s.end, s.posture) == 0)
        return 0;
    if (!grdInstallRingTable(p, stage.first, last))
        return 0;
    probeColumns().clear();
    const GridCellCallback saved = s.cellRoutine;
    s.cellRoutine = probeCell;
    const long status = grdSweepSurfaces5Axis(s.start, s.end);
    s.cellRoutine = saved;
    const int32_t result = status == 0 ? markColumns() : 0;
    probeColumns().clear();
    return result;
}

} // namespace

std::vector<InterferenceStage> grdPlanInterferenceStages(int16_t motionType, int16_t axial, int32_t toolKind,
                                                         const CutToolProfile& p, bool generatedMove)
{
    std::vector<InterferenceStage> stages;
    const bool rapid = motionType == kMotionRapid;
    const int32_t first = rapid && !generatedMove ? 0 : p.edgeLevel;
    if (toolKind == kToolUserDef) {
        stages.push_back({kStageUserTool, p.edgeLevel, p.holderStart});
    } else if (!(motionType == kMotionCutting && axial > 0)) {
        const bool retract = axial < 0;
        const bool twoStages = rapid && (twoStageOnRapid(toolKind) || (retract && toolKind == kToolBullnose));
        if (twoStages) {
            stages.push_back({kStageTool, first, p.tipEnd});
            stages.push_back({kStageTool, p.tipEnd - 1, p.holderStart});
        } else if (!retract) {
            stages.push_back({kStageTool, first, p.holderStart});
        }
    }
    if (p.levelCount > p.holderStart)
        stages.push_back({kStageHolder, p.holderStart, p.levelCount - 1});
    return stages;
}

uint16_t grdSweepCheckToolHolder(int16_t motionType, const CutToolProfile& p)
{
    const FiveAxisCutState& s = grdFiveAxisState();
    uint16_t word = 0;
    for (const InterferenceStage& stage : grdPlanInterferenceStages(motionType, s.axial, s.toolKind, p)) {
        const int32_t r = runStage(stage, p);
        const bool holder = stage.kind == kStageHolder;
        if (r > 0)
            word |= holder ? kInterferenceHolderHit : kInterferenceToolHit;
        else if (r < 0)
            word |= holder ? kInterferenceHolderNear : kInterferenceToolNear;
    }
    return word;
}
