// The interference check of the 5-axis grid: the parts of the tool assembly that must not
// cut (the tool above its cutting portion, the whole tool on a rapid, the holder) are swept
// along the move stage by stage; the spans of material a stage's swept solid passes through
// are marked with the interference colour, and the result word says which part hit material
// or came within one cell of it. On a cutting move the tool's stages see the material its
// cutting portion leaves in their way (a plunge's, the material before the cut), the
// holder's the material after the cut. The parts of a mounted attachment are swept from
// their own triangles.
#pragma once
#include <cstdint>
#include <vector>

struct CutToolProfile;

// Result word bits.
constexpr uint16_t kInterferenceToolHit = 0x2;
constexpr uint16_t kInterferenceHolderHit = 0x4;
constexpr uint16_t kInterferenceAttachmentHit = 0x8;
constexpr uint16_t kInterferenceToolNear = 0x20;
constexpr uint16_t kInterferenceHolderNear = 0x40;
constexpr uint16_t kInterferenceAttachmentNear = 0x80;
// Stage kinds.
constexpr uint16_t kStageTool = 1;
constexpr uint16_t kStageHolder = 8;
constexpr uint16_t kStageUserTool = 16;

struct InterferenceStage {
    uint16_t kind;
    int32_t first, last; // profile levels
    bool operator==(const InterferenceStage&) const = default;
};

// The stages of a move: motion type 3 cutting or 5 rapid, the axial indicator (1 plunge,
// -1 retract, 0 other) and the tool kind; a generated move (a cycle's own rapid) starts its
// tool stage at the top of the cutting portion like a cutting move.
std::vector<InterferenceStage> grdPlanInterferenceStages(int16_t motionType, int16_t axial, int32_t toolKind,
                                                         const CutToolProfile& p, bool generatedMove = false);
// Runs the stages on the 5-axis cut state's move and posture: the result word.
uint16_t grdSweepCheckToolHolder(int16_t motionType, const CutToolProfile& p);
// The stages that check the tool above its cutting portion on a cutting move: the plan's
// tool stages, or for a plunge (which has none) of a tool other than a bore or a drill one
// stage from the top of the cutting portion to the holder.
std::vector<InterferenceStage> grdShankStagesOfCut(int16_t axial, int32_t toolKind, const CutToolProfile& p);
// Starts a move's check with the stages: the result word.
uint16_t grdSweepCheckStages(const std::vector<InterferenceStage>& stages, const CutToolProfile& p);
// The holder stages of the move's plan, going on with the check the stages above started
// when `continuing`, else starting it: the result word.
uint16_t grdSweepCheckHolderStages(int16_t motionType, const CutToolProfile& p, bool continuing);
// Sweeps each part of the current path's mounted attachment along the state's move: the
// result word (attachment bits only); 0 without an attachment.
uint16_t grdSweepCheckAttachment();
