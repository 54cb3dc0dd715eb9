// The holder check of the 3-axis grid for a ball end mill mounted at a lean: while the run
// cuts, every move records the highest stock above the tool tip on a lattice of sample
// cells laid out along and across the lean; when the tool report is written, the holder
// (with the attachment) placed at rising projection lengths is compared with those maxima
// and the lengths at which it stays clear go to the run log as ranges.
#pragma once
#include <cstdint>

constexpr long kMsgHolderCheckNotBall = -7008;
constexpr long kMsgHolderCheckOffset = -7009;
constexpr long kMsgHolderCheckNoHolder = -1300;
constexpr int32_t kHolderCheckLocation = 156;

// Result bits of a check.
constexpr int32_t kHolderCheckBodyHit = 0x1;  // the tool body above its cutting length meets the stock
constexpr int32_t kHolderCheckNoRange = 0x2;  // no projection length keeps the holder clear
constexpr int32_t kHolderCheckNoFacets = 0x4; // neither holder nor attachment has a face to place: nothing was checked

// A tool tip position in grid cells (x, y) and height units (z).
struct GridTipCell {
    int32_t x, y, z;
};

// One move of the check. current and previous are the tip cells of the move's end and start
// (null with a request). resetRequest 1 resets the check (the run reset); reportRequest 1
// evaluates the recorded maxima and writes the report (the tool report), returning its
// result (0, or -1 when a run-log line failed; 1 when nothing was prepared). A move returns
// 0 when the check cannot run for the tool (reported once per set-up), else 1.
int32_t grdHolderCheckMove(const GridTipCell* current, const GridTipCell* previous, int32_t resetRequest,
                           int32_t reportRequest);
// Frees everything the check holds; nothing when it was never prepared.
void grdHolderCheckReset();
// Whether a check is recording (the tool report then adds its part).
bool grdHolderCheckPrepared();

