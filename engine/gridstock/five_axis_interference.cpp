// The 5-axis grid's interference check: the non-cutting parts of the tool assembly swept stage
// by stage along a move, the material they pass through marked.
#include "gridstock/five_axis_interference.h"

#include <algorithm>

#include "gridstock/five_axis_cut.h"
#include "gridstock/grid_model.h"
#include "gridstock/sweep_blocks.h"
#include "gridstock/sweep_exact.h"
#include "gridstock/sweep_prisms.h"
#include "core/axis_table.h"
#include "tools/tool_files.h"
#include "tools/tool_posture.h"
#include "tools/cut_profile.h"
#include "txl_types.h"
#include "core/modal_state.h"

namespace {

constexpr int16_t kMotionRapid = 5;

bool twoStageOnRapid(int32_t kind) { return kind == kToolTSlot || kind == kToolTSlot2 || kind == kToolBackBore; }

// The sweep's part kind of a stage.
uint16_t sweepKindOf(uint16_t stageKind)
{
    return stageKind == kStageHolder ? kSweepHolder : stageKind == kStageUserTool ? kSweepUserTool : kSweepTool;
}

void noCell(int32_t, int32_t, const int32_t*, const uint16_t*, uint16_t, uint16_t) {}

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
    // the stage's swept solid as triangles, tested span by span in the blocks near material
    std::vector<SweptTriangle> solid;
    const GridCellCallback saved = s.cellRoutine;
    s.cellRoutine = noCell;
    s.sweptTriangles = &solid;
    const long status = grdSweepSurfaces5Axis(s.start, s.end);
    s.sweptTriangles = nullptr;
    s.cellRoutine = saved;
    return status == 0 ? sweepCheckSolid(solid, sweepKindOf(stage.kind)) : 0;
}

// The stages in order: the result word of what they met.
uint16_t runStages(const std::vector<InterferenceStage>& stages, const CutToolProfile& p)
{
    uint16_t word = 0;
    for (const InterferenceStage& stage : stages) {
        const int32_t r = runStage(stage, p);
        const bool holder = stage.kind == kStageHolder;
        if (r > 0)
            word |= holder ? kInterferenceHolderHit : kInterferenceToolHit;
        else if (r < 0)
            word |= holder ? kInterferenceHolderNear : kInterferenceToolNear;
    }
    return word;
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
    } else if (!(motionType == kMotionTypeCutting && axial > 0)) {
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

std::vector<InterferenceStage> grdShankStagesOfCut(int16_t axial, int32_t toolKind, const CutToolProfile& p)
{
    std::vector<InterferenceStage> stages = grdPlanInterferenceStages(kMotionTypeCutting, axial, toolKind, p);
    std::erase_if(stages, [](const InterferenceStage& stage) { return stage.kind == kStageHolder; });
    // a plunge has no stage of its own, yet the tool going down its axis into material deeper
    // than its cutting portion meets it with the shank; a bore or a drill plunges by design
    const bool holeTool = toolKind == kToolBore || toolKind == kToolDrill;
    if (stages.empty() && axial > 0 && !holeTool)
        stages.push_back({kStageTool, p.edgeLevel, p.holderStart});
    return stages;
}

uint16_t grdSweepCheckStages(const std::vector<InterferenceStage>& stages, const CutToolProfile& p)
{
    sweepSampling() = SweepSampling{};
    return runStages(stages, p);
}

uint16_t grdSweepCheckHolderStages(int16_t motionType, const CutToolProfile& p, bool continuing)
{
    const FiveAxisCutState& s = grdFiveAxisState();
    std::vector<InterferenceStage> stages = grdPlanInterferenceStages(motionType, s.axial, s.toolKind, p);
    std::erase_if(stages, [](const InterferenceStage& stage) { return stage.kind != kStageHolder; });
    return continuing ? runStages(stages, p) : grdSweepCheckStages(stages, p);
}

uint16_t grdSweepCheckToolHolder(int16_t motionType, const CutToolProfile& p)
{
    const FiveAxisCutState& s = grdFiveAxisState();
    return grdSweepCheckStages(grdPlanInterferenceStages(motionType, s.axial, s.toolKind, p), p);
}

uint16_t grdSweepCheckAttachment()
{
    const FiveAxisCutState& s = grdFiveAxisState();
    uint16_t word = 0;
    sweepSampling() = SweepSampling{};
    const long path = ncCurrentPath();
    for (const AttachmentPartPlacement& part : toolAttachmentPartPlacements(toolChannelOfPath(path), path)) {
        SweepBuilder& b = sweepBuilder();
        sweepFreeElementLists(b);
        sweepSetMove(b, s.start, s.end, s.posture);
        sweepBuildToolElements(b, *part.facets, part.placement);
        const std::vector<SweptTriangle> solid = sweepElementsAsTriangles(b);
        sweepFreeElementLists(b);
        const int32_t r = sweepCheckSolid(solid, kSweepAttachment);
        if (r > 0)
            word |= kInterferenceAttachmentHit;
        else if (r < 0)
            word |= kInterferenceAttachmentNear;
    }
    return word;
}
