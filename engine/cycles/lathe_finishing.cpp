// The finishing cycle: one pass along a contour the program wrote earlier. The block makes
// the run go back to the contour's first block and captures its blocks' moves; at the end
// of the last one the pass is cut from the cycle's start point, and the run goes on after
// the cycle block.
#include "cycles/lathe_cycles.h"
#include "cycles/nc_cycles.h"
#include "handlers/position_transforms.h"
#include "ncdata/block_words.h"

namespace {

constexpr long kLocationCycle70 = 179;
constexpr long kLocationCycle70Seicos = 180;

long lcExecuteFinishingPass(tagLatheCycle* r)
{
    const tagfposuv start{r->slots[kSlotStartZ], r->slots[kSlotStartX]};
    // the contour's blocks moved the program position without moving the tool
    ncSetPositionFromProgram(r->slots[kSlotStartX], r->slots[kSlotStartY], r->slots[kSlotStartZ]);
    lcOutputAreaContour(r, r->contour, lcValue(r, kSlotFeedFirst) != 0, 0, 0);
    lcRapidTo(r, start);
    lcOutputTrailingMoves(r, r->contour);
    return 0;
}

long finishingCycle(long location)
{
    const LatheCycleCell slot = lcTakeSlot(location);
    if (!slot || !lcExistingRecordRule(slot, 70, location))
        return 0;
    tagLatheCycle* r = lcNewRecord(slot, 70, location);
    if (!r)
        return 0;
    if (!lcTakeSequenceRange(lcWrittenWords(), r, location) || !lcStartCapture(r, lcExecuteFinishingPass, location))
        return 0;
    if (!lcGotoSequence(r->slots[kSlotP])) {
        // the contour is not there: nothing will end the capture, so it ends here
        lcReport(kMsgNoSequence, location);
        lcRetire(slot);
    }
    return 0;
}

} // namespace

long kwLCycle70(const BlockWords&, AddressDefinition*, KeywordDefinition*) { return finishingCycle(kLocationCycle70); }
long kwLCycle70Seicos(const BlockWords&, AddressDefinition*, KeywordDefinition*) { return finishingCycle(kLocationCycle70Seicos); }
