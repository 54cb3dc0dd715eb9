// The stock removal cycles: turning (passes along Z) and facing (passes along X, run as
// turning after the 45-degree swap). The block names the contour's blocks, which follow it;
// once the last one has ended, the area roughing cuts the levels, the contour and the
// return from the canonical contour and its offset copies.
#include <cmath>

#include "cycles/lathe_cycles.h"
#include "cycles/nc_cycles.h"
#include "handlers/position_transforms.h"
#include "mchdef/mch_definition.h"
#include "mchdef/mch_settings.h"
#include "ncdata/block_words.h"

namespace {

// code is stored in the record and also selects letters and option numbers, with 71 tested and the
// other value taken as facing. location goes with every slot request and report.
struct StockRemovalForm {
    int code;       // 71 turning, 72 facing
    long location;
};

// Forms of the same code differ only in location; whether one block or two are read is decided by
// the entry points at the end.
constexpr StockRemovalForm kTurning{71, 182}, kTurningSeicos{71, 184}, kTurningTwoBlock{71, 181};
constexpr StockRemovalForm kFacing{72, 186}, kFacingSeicos{72, 188}, kFacingTwoBlock{72, 185};

bool complete(const tagLatheCycle* r)
{
    for (int slot : {kSlotRetract, kSlotDepth, kSlotSwitch, kSlotIncrease, kSlotIncreaseOn, kSlotFeedFirst,
                     kSlotContourType})
        if (!lcGiven(r, slot))
            return false;
    return true;
}

// Runs as the callback handed to lcStartCapture, after the cycle block's own words are gone, so
// everything it needs must be in the record. A result of 1 means nothing was cut; the position is
// back at the start even then.
long cycleExecuteAreaPass(tagLatheCycle* r)
{
    ncSetPositionFromProgram(r->slots[kSlotStartX], r->slots[kSlotStartY], r->slots[kSlotStartZ]);
    if (!complete(r))
        return 1;
    AreaPassValues v;
    v.start = r->contour->first->start;
    v.depth = r->slots[kSlotDepth];
    v.feed = lcValue(r, kSlotFeed);
    v.retract = r->slots[kSlotRetract];
    // The switch is stored as a double, hence the tolerance. The increase is truncated: 2.7 with
    // the switch on gives 2, and with it off the growth is 0.
    v.growth = std::fabs(r->slots[kSlotIncreaseOn] - 1.0) < 1e-10 ? static_cast<int>(r->slots[kSlotIncrease]) : 0;
    v.approachAtFeed = static_cast<int>(r->slots[kSlotFeedFirst]);
    v.contourMode = static_cast<int>(r->slots[kSlotSwitch]);
    v.clearance = lcValue(r, kSlotOptionValue);
    // This exit has to stay ahead of lcSetCycleFeed, since from there on every path runs through
    // lcRestoreFeed.
    if (v.depth <= 0)
        return 1;
    lcSetCycleFeed(lcGiven(r, kSlotFeed), v.feed);
    const bool secondAllowance = lcGiven(r, kSlotI) || lcGiven(r, kSlotK);
    long result = 0;
    if (static_cast<int>(r->slots[kSlotContourType]) == 1) {
        result = secondAllowance ? lcAreaFinishContour(r, r->allowance1, r->allowance2, v)
                                 : lcAreaContourPass(r, r->allowance1, v);
    } else {
        // A second allowance overrides the switch stored by the block.
        if (secondAllowance)
            v.contourMode = 0;
        tagArea* closed = nullptr;
        // The roughing works on a copy made from the start point unless the flag is set or no copy
        // results; then it uses allowance2 itself. The copy is freed only after the passes that
        // read it.
        tagArea* rough = r->allowance2;
        if (!mchDef().params.flags[kFlagTcRoughSkipToEnd])
            if (tagArea* copy = lcReplaceArea(&closed, v.start.v, r->allowance2))
                rough = copy;
        result = lcAreaRoughingPasses(r, r->allowance1, rough, v);
        lcFreeAreaSlot(&closed);
    }
    lcRestoreFeed();
    return result;
}

// Options fill the record first and the block's words follow. Capture starts last, so a rejected
// block never starts one.
long oneBlockCycle(const StockRemovalForm& form, const KeywordDefinition* def)
{
    const BlockWords written = lcWrittenWords();
    const LatheCycleCell slot = lcTakeSlot(form.location);
    if (!slot || !lcExistingRecordRule(slot, form.code, form.location))
        return 0;
    tagLatheCycle* r = lcNewRecord(slot, form.code, form.location);
    if (!r)
        return 0;
    lcSet(r, kSlotRetract, lcOption(def, 0));
    lcSet(r, kSlotOptionValue, lcOption(def, 1));
    lcSet(r, kSlotSwitch, lcOptionIsOne(def, 2) ? 1.0 : 0.0);
    const bool increase = lcOptionIsOne(def, 3);
    lcSet(r, kSlotIncreaseOn, increase ? 1.0 : 0.0);
    // The zero is written even when the increase is off, because complete() refuses a slot that
    // was never given.
    lcSet(r, kSlotIncrease, increase ? lcOption(def, 4) : 0.0);
    if (!lcTakeSequenceRange(written, r, form.location))
        return 0;
    lcStoreScaled(written, r, kSlotU, L'U');
    lcStoreScaled(written, r, kSlotW, L'W');
    lcStoreScaled(written, r, kSlotI, L'I');
    lcStoreScaled(written, r, kSlotK, L'K');
    // A written D must be positive. Without D, turning falls back to option 1, the same one stored
    // as the clearance; facing has no fallback, which the zero test below catches.
    if (lcWord(written, L'D')) {
        if (lcStoredWord(written, L'D') <= 0) {
            lcReport(kMsgCycleValue, form.location);
            return 0;
        }
        lcSet(r, kSlotDepth, ncScaledWordValue(written, L'D'));
    } else if (form.code == 71) {
        lcSet(r, kSlotDepth, lcOption(def, 1));
    }
    if (lcValue(r, kSlotDepth) == 0) {
        lcReport(kMsgCycleWordMissing, form.location);
        return 0;
    }
    lcStoreFeedWords(written, r);
    lcSet(r, kSlotContourKind, form.code);
    lcStartCapture(r, cycleExecuteAreaPass, form.location);
    return 0;
}

// The slot's record for a two-block form: the first block's, or a fresh one; null when the
// block is done.
tagLatheCycle* twoBlockRecord(LatheCycleCell slot, const StockRemovalForm& form)
{
    // Only a positive code matches. A record already used by a contour block holds -71 or -72 and
    // goes through the existing-record rule instead.
    tagLatheCycle* r = slot.record();
    if (r && r->code == form.code)
        return r;
    if (!lcExistingRecordRule(slot, form.code, form.location))
        return nullptr;
    return lcNewRecord(slot, form.code, form.location);
}

long twoBlockCycle(const StockRemovalForm& form, const KeywordDefinition* def)
{
    const BlockWords written = lcWrittenWords();
    const LatheCycleCell slot = lcTakeSlot(form.location);
    if (!slot)
        return 0;
    tagLatheCycle* r = twoBlockRecord(slot, form);
    if (!r)
        return 0;
    const bool turning = form.code == 71;
    // Without P and Q this is the first block: it only stores depth and retract for the block that
    // follows. U or W is the depth here, while in the second block the same letters fill kSlotU
    // and kSlotW.
    if (!lcWord(written, L'P') && !lcWord(written, L'Q')) {
        r->code = form.code;
        lcStoreScaled(written, r, kSlotDepth, turning ? L'U' : L'W');
        lcStoreScaled(written, r, kSlotRetract, L'R');
        ncBlockConsumed() = 1;
        return 0;
    }
    // Negating the code marks the record as used, so 71 becomes -71 and a later block cannot take
    // it for a waiting first block.
    r->code = -form.code;
    // The two options swap places: turning has depth in 0 and retract in 1, facing the reverse.
    // They apply only where the first block gave no value.
    if (!lcGiven(r, kSlotDepth))
        lcSet(r, kSlotDepth, lcOption(def, turning ? 0 : 1));
    if (!lcGiven(r, kSlotRetract))
        lcSet(r, kSlotRetract, lcOption(def, turning ? 1 : 0));
    if (r->slots[kSlotDepth] == 0) {
        lcReport(kMsgCycleWordMissing, form.location);
        return 0;
    }
    // This form has no source for these three, but complete() needs them given; the zeros mean no
    // growth and contour mode 0.
    for (int s : {kSlotSwitch, kSlotIncreaseOn, kSlotIncrease})
        lcSet(r, s, 0.0);
    if (!lcTakeSequenceRange(written, r, form.location))
        return 0;
    lcStoreScaled(written, r, kSlotU, L'U');
    lcStoreScaled(written, r, kSlotW, L'W');
    lcStoreFeedWords(written, r);
    lcSet(r, kSlotContourKind, form.code);
    lcStartCapture(r, cycleExecuteAreaPass, form.location);
    return 0;
}

} // namespace

long kwLCycle71(const BlockWords&, AddressDefinition*, KeywordDefinition* def) { return oneBlockCycle(kTurning, def); }
long kwLCycle71Seicos(const BlockWords&, AddressDefinition*, KeywordDefinition* def) { return oneBlockCycle(kTurningSeicos, def); }
long kwLCycle71_16T(const BlockWords&, AddressDefinition*, KeywordDefinition* def) { return twoBlockCycle(kTurningTwoBlock, def); }
long kwLCycle72(const BlockWords&, AddressDefinition*, KeywordDefinition* def) { return oneBlockCycle(kFacing, def); }
long kwLCycle72Seicos(const BlockWords&, AddressDefinition*, KeywordDefinition* def) { return oneBlockCycle(kFacingSeicos, def); }
long kwLCycle72_16T(const BlockWords&, AddressDefinition*, KeywordDefinition* def) { return twoBlockCycle(kFacingTwoBlock, def); }
