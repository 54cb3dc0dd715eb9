// The pattern repeating cycle: the finishing contour is cut several times, each time
// shifted away from the part by a shrinking relief, then once at the finishing allowance.
// For cast or forged blanks whose shape already follows the part.
#include <cmath>
#include <initializer_list>
#include <utility>

#include "cycles/lathe_cycles.h"
#include "cycles/nc_cycles.h"
#include "handlers/position_transforms.h"
#include "ncdata/block_words.h"

namespace {

constexpr long kLocationOneBlock = 190;
constexpr long kLocationSeicos = 192;
constexpr long kLocationTwoBlock = 189;

// The passes: n - 1 cuts of the contour moved by the relief (area 2), each one step (dk in Z,
// di in X) nearer the part, then the cut at the finishing allowance (area 1), back to the
// start point and the trailing moves.
long lcPatternRepeatPasses(const tagLatheCycle* r, const tagArea* area1, const tagArea* area2, long n,
                           bool approachAtFeed, tagfposuv start, double feed, double dk, double di)
{
    const tagfposuv relief = area2->first->start;
    if (feed > 0)
        lcOutputMirroredSegment(r, kLatheFeed, feed, 0, 0, 0, 0, 0);
    for (long k = 0; k + 1 < n; ++k) {
        lcRapidTo(r, {relief.u - k * dk, relief.v - k * di});
        lcOutputAreaContour(r, area2, approachAtFeed, -k * dk, -k * di);
    }
    lcRapidTo(r, area1->first->start);
    lcOutputAreaContour(r, area1, approachAtFeed, 0, 0);
    lcRapidTo(r, start);
    lcOutputTrailingMoves(r, area1);
    return 0;
}

long lcExecutePatternRepeat(tagLatheCycle* r)
{
    ncSetPositionFromProgram(r->slots[kSlotStartX], r->slots[kSlotStartY], r->slots[kSlotStartZ]);
    if (!lcGiven(r, kSlotFeedFirst) || !lcGiven(r, kSlotDepth) || !r->allowance1->first || !r->allowance2->first)
        return 1;
    const tagfposuv start = r->contour->first->start;
    const long n = static_cast<long>(r->slots[kSlotDepth]);
    const bool approachAtFeed = r->slots[kSlotFeedFirst] != 0;
    const double steps = n >= 2 ? static_cast<double>(n - 1) : 0.0;
    const double di = steps > 0 ? std::fabs(lcValue(r, kSlotI)) / steps : 0.0;
    const double dk = steps > 0 ? std::fabs(lcValue(r, kSlotK)) / steps : 0.0;
    const double feed = lcValue(r, kSlotFeed);
    lcSetCycleFeed(lcGiven(r, kSlotFeed), feed);
    lcPatternRepeatPasses(r, r->allowance1, r->allowance2, n, approachAtFeed, start, feed, dk, di);
    lcRestoreFeed();
    return 0;
}

// The count of repetitions as written: D3 is three, whatever the increment of a length.
bool takeCount(const BlockWords& written, tagLatheCycle* r, wchar_t letter, long location)
{
    if (!lcWord(written, letter)) {
        lcReport(kMsgCycleWordMissing, location);
        return false;
    }
    if (lcStoredWord(written, letter) <= 0) {
        lcReport(kMsgCycleValue, location);
        return false;
    }
    lcSet(r, kSlotDepth, lcStoredWord(written, letter));
    return true;
}

long oneBlockRepeat(long location, bool seicos)
{
    const BlockWords written = lcWrittenWords();
    const LatheCycleCell slot = lcTakeSlot(location);
    if (!slot || !lcExistingRecordRule(slot, 73, location))
        return 0;
    tagLatheCycle* r = lcNewRecord(slot, 73, location);
    if (!r)
        return 0;
    r->directionMode = seicos ? 0 : 1;
    if (!lcTakeSequenceRange(written, r, location))
        return 0;
    for (auto [slotNumber, letter] : {std::pair{kSlotI, L'I'}, std::pair{kSlotK, L'K'}, std::pair{kSlotU, L'U'},
                                      std::pair{kSlotW, L'W'}})
        lcStoreScaled(written, r, slotNumber, letter);
    if (seicos && (lcStoredWord(written, L'U') < 0 || lcStoredWord(written, L'W') < 0)) {
        lcReport(kMsgCycleValue, location);
        return 0;
    }
    if (!takeCount(written, r, L'D', location))
        return 0;
    lcStoreFeedWords(written, r);
    lcStartCapture(r, lcExecutePatternRepeat, location);
    return 0;
}

long twoBlockRepeat(const KeywordDefinition* def)
{
    const BlockWords written = lcWrittenWords();
    const long location = kLocationTwoBlock;
    const LatheCycleCell slot = lcTakeSlot(location);
    if (!slot)
        return 0;
    tagLatheCycle* r = slot.record();
    if (r)
        r->directionMode = 1;
    if (!r || r->code != 73) {
        if (!lcExistingRecordRule(slot, 73, location) || !(r = lcNewRecord(slot, 73, location)))
            return 0;
    }
    if (lcWord(written, L'P') || lcWord(written, L'Q')) {
        r->code = -73;
        if (!lcTakeSequenceRange(written, r, location))
            return 0;
        lcStoreScaled(written, r, kSlotU, L'U');
        lcStoreScaled(written, r, kSlotW, L'W');
        lcStoreFeedWords(written, r);
        lcStartCapture(r, lcExecutePatternRepeat, location);
        return 0;
    }
    lcSet(r, kSlotI, lcWord(written, L'U') ? ncScaledWordValue(written, L'U') : lcOption(def, 0));
    lcSet(r, kSlotK, lcWord(written, L'W') ? ncScaledWordValue(written, L'W') : lcOption(def, 1));
    if (takeCount(written, r, L'R', location))
        ncBlockConsumed() = 1;
    return 0;
}

} // namespace

long kwLCycle73(const BlockWords&, AddressDefinition*, KeywordDefinition*) { return oneBlockRepeat(kLocationOneBlock, false); }
long kwLCycle73Seicos(const BlockWords&, AddressDefinition*, KeywordDefinition*) { return oneBlockRepeat(kLocationSeicos, true); }
long kwLCycle73_16T(const BlockWords&, AddressDefinition*, KeywordDefinition* def) { return twoBlockRepeat(def); }
