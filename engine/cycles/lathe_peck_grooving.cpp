// The peck grooving cycles: the end-face cycle pecks along Z and moves from groove to
// groove along X (one deep hole when it does not move), the outer-diameter cycle pecks
// along X and moves along Z. Every peck backs off by the return amount; at the bottom the
// tool moves away by the relief before it retracts.
#include <cmath>

#include "core/modal_state.h"
#include "cycles/lathe_cycles.h"
#include "cycles/nc_cycles.h"
#include "ncdata/block_words.h"

namespace {

constexpr double kPointTolerance = 0.001;
constexpr int kSlotTwoBlockX = 3, kSlotTwoBlockZ = 4, kSlotEndX = 17, kSlotEndZ = 18, kSlotReturn = 29;

struct PeckCycle {
    int code; // 74 end face, 75 outer diameter
    long location;
};

constexpr PeckCycle kFace{74, 194}, kFaceSeicos{74, 196}, kFaceTwoBlock{74, 193};
constexpr PeckCycle kGroove{75, 198}, kGrooveSeicos{75, 199}, kGrooveTwoBlock{75, 197};

// The pecks of one cycle in a frame where p runs along the peck axis and s along the
// groove axis: (s, p) is output as (X, Z) for the face cycle and (Z, X) for the groove one.
struct PeckFrame {
    const tagLatheCycle* r;
    bool face;
    void rapid(double s, double p) const { lcRapidTo(r, point(s, p)); }
    void cut(double s, double p) const { lcFeedTo(r, point(s, p)); }
    tagfposuv point(double s, double p) const { return face ? tagfposuv{p, s} : tagfposuv{s, p}; }
};

struct PeckValues {
    double s0, p0;     // start
    double se, pe;     // end
    double shift;      // between grooves
    double peck;       // depth of one peck
    double relief;     // at the bottom, along the groove axis
    double back;       // return after each peck
    bool drillOnly;
};

double signTowards(double from, double to) { return from - to > -kPointTolerance ? -1.0 : 1.0; }

void peckPasses(const PeckFrame& f, PeckValues v)
{
    const double ss = signTowards(v.s0, v.se), sp = signTowards(v.p0, v.pe);
    double sc = v.s0;
    for (;;) {
        if (v.peck >= kPointTolerance) {
            f.rapid(sc, v.p0);
            // a peck of no depth never gets there: the cut goes straight to the bottom
            for (double p = v.p0 + sp * v.peck; sp * (v.pe - p) >= kPointTolerance; p += sp * v.peck) {
                f.cut(sc, p);
                f.rapid(sc, p - sp * v.back);
                f.cut(sc, p);
            }
        }
        f.cut(sc, v.pe);
        f.rapid(sc + v.relief, v.pe);
        f.rapid(sc + v.relief, v.p0);
        if (v.drillOnly || v.shift < kPointTolerance) {
            f.rapid(sc, v.p0);
            return;
        }
        sc += ss * v.shift;
        if (ss * (v.se - sc) < kPointTolerance) {
            sc = v.se; // the last groove lands on the end
            v.shift = 0.0;
        }
        f.rapid(sc, v.p0);
    }
}

// G74 pecks along Z, the grooves stepping in X; G75 pecks along X, the grooves stepping in Z.
// i and k are the X and Z amounts, d the relief at the bottom, e the return after each peck.
void lcFacePeckPasses(const tagLatheCycle* r, bool drillOnly, const txpos& start, double xe, double ze, double i,
                      double k, double d, double e)
{
    peckPasses({r, true}, {start.x, start.z, xe, ze, i, k, d, e, drillOnly});
}

void lcGroovePeckPasses(const tagLatheCycle* r, bool drillOnly, const txpos& start, double xe, double ze, double i,
                        double k, double d, double e)
{
    peckPasses({r, false}, {start.z, start.x, ze, xe, k, i, d, e, drillOnly});
}

// The end point from X or U (a diameter) and Z or W; absent words keep the start.
void takeEndPoint(const BlockWords& words, const BlockWords& written, tagLatheCycle* r, const txpos& here)
{
    const double half = lcDiameterX(words) ? 0.5 : 1.0;
    lcSet(r, kSlotEndX, lcWord(written, L'X')   ? ncScaledWordValue(written, L'X') * half
                        : lcWord(written, L'U') ? here.x + ncScaledWordValue(written, L'U') * half
                                       : here.x);
    lcSet(r, kSlotEndZ, lcWord(written, L'Z') ? ncScaledWordValue(written, L'Z') : lcWord(written, L'W') ? here.z + ncScaledWordValue(written, L'W') : here.z);
}

bool negative(const BlockWords& written, wchar_t letter) { return lcWord(written, letter) && lcStoredWord(written, letter) < 0; }

// Where a form keeps its amounts and which letters give them.
struct PeckWords {
    int xSlot;
    wchar_t xLetter;
    int zSlot;
    wchar_t zLetter;
    wchar_t relief;
};

// The amounts of the block: X amount (halved), Z amount and relief from their letters;
// false after reporting a negative one.
bool takeAmounts(const BlockWords& written, tagLatheCycle* r, const PeckCycle& c, const PeckWords& words)
{
    const wchar_t xLetter = words.xLetter, zLetter = words.zLetter, reliefLetter = words.relief;
    const int xSlot = words.xSlot, zSlot = words.zSlot;
    if (negative(written, xLetter) || negative(written, zLetter)) {
        lcReport(kMsgCycleValue, c.location);
        return false;
    }
    const bool movesBetween = c.code == 74 ? (lcWord(written, L'X') || lcWord(written, L'U')) && lcWord(written, xLetter)
                                           : (lcWord(written, L'Z') || lcWord(written, L'W')) && lcWord(written, zLetter);
    if (movesBetween && negative(written, reliefLetter)) {
        lcReport(kMsgCycleValue, c.location);
        return false;
    }
    if (lcWord(written, xLetter))
        lcSet(r, xSlot, ncScaledWordValue(written, xLetter) / 2);
    if (lcWord(written, zLetter))
        lcSet(r, zSlot, ncScaledWordValue(written, zLetter));
    lcSet(r, kSlotDepth, ncScaledWordValue(written, reliefLetter));
    if (lcWord(written, L'F'))
        lcSet(r, kSlotFeed, ncScaledWordValue(written, L'F'));
    return true;
}

void runPecks(const BlockWords& words, LatheCycleCell slot, const PeckCycle& c, const txpos& here, int xSlot, int zSlot, bool drillOnly)
{
    tagLatheCycle* r = slot.record();
    lcSet(r, kSlotStartY, here.y);
    lcSetCycleFeed(lcGiven(r, kSlotFeed), lcValue(r, kSlotFeed));
    const double xe = r->slots[kSlotEndX], ze = r->slots[kSlotEndZ];
    const double xAmount = lcValue(r, xSlot), zAmount = lcValue(r, zSlot);
    const double relief = r->slots[kSlotDepth], back = r->slots[kSlotReturn];
    if (c.code == 74)
        lcFacePeckPasses(r, drillOnly, here, xe, ze, xAmount, zAmount, relief, back);
    else
        lcGroovePeckPasses(r, drillOnly, here, xe, ze, xAmount, zAmount, relief, back);
    lcRetire(slot);
    lcRestoreFeed();
    ncBlockConsumed() = 1;
}

bool drillOnly(const BlockWords& written, int code, wchar_t xAmount, wchar_t zAmount)
{
    return code == 74 ? !(lcWord(written, L'X') || lcWord(written, L'U') || lcWord(written, xAmount))
                      : !(lcWord(written, L'Z') || lcWord(written, L'W') || lcWord(written, zAmount));
}

// The block that cuts: its words checked and read, the pecks, the record retired.
long pecksOfBlock(const BlockWords& block, const BlockWords& written, LatheCycleCell slot, const PeckCycle& c, const KeywordDefinition* def, bool required,
                  const PeckWords& words)
{
    if (!required) {
        lcReport(kMsgCycleWordMissing, c.location);
        return 0;
    }
    tagLatheCycle* r = slot.record();
    const txpos here = ncModal().programPos;
    takeEndPoint(block, written, r, here);
    if (!takeAmounts(written, r, c, words))
        return 0;
    if (!lcGiven(r, kSlotReturn))
        lcSet(r, kSlotReturn, lcOption(def, 0));
    runPecks(block, slot, c, here, words.xSlot, words.zSlot, drillOnly(written, c.code, words.xLetter, words.zLetter));
    return 0;
}

long oneBlockPecks(const BlockWords& block, const PeckCycle& c, const KeywordDefinition* def)
{
    const BlockWords written = lcWrittenWords();
    const LatheCycleCell slot = lcTakeSlot(c.location);
    tagLatheCycle* r = slot ? lcNewRecord(slot, c.code, c.location) : nullptr;
    if (!r)
        return 0;
    const bool required = c.code == 74 ? (lcWord(written, L'Z') || lcWord(written, L'W')) && lcWord(written, L'K')
                                       : (lcWord(written, L'X') || lcWord(written, L'U')) && lcWord(written, L'I');
    return pecksOfBlock(block, written, slot, c, def, required, {kSlotI, L'I', kSlotK, L'K', L'D'});
}

long twoBlockPecks(const BlockWords& block, const PeckCycle& c, const KeywordDefinition* def)
{
    const BlockWords written = lcWrittenWords();
    const LatheCycleCell slot = lcTakeSlot(c.location);
    if (!slot)
        return 0;
    tagLatheCycle* r = slot.record();
    if ((!r || r->code != c.code) && !(r = lcNewRecord(slot, c.code, c.location)))
        return 0;
    bool anyOther = false;
    for (wchar_t letter : {L'X', L'U', L'Z', L'W', L'P', L'I', L'Q', L'K', L'F'})
        anyOther = anyOther || lcWord(written, letter);
    if (!anyOther && lcWord(written, L'R')) {
        lcSet(r, kSlotReturn, ncScaledWordValue(written, L'R'));
        return 0;
    }
    const bool xWord = lcWord(written, L'X') || lcWord(written, L'U'), zWord = lcWord(written, L'Z') || lcWord(written, L'W');
    const bool required = c.code == 74 ? (zWord || !xWord) && lcWord(written, L'Q') : xWord && lcWord(written, L'P');
    return pecksOfBlock(block, written, slot, c, def, required, {kSlotTwoBlockX, L'P', kSlotTwoBlockZ, L'Q', L'R'});
}

} // namespace

long kwLCycle74(const BlockWords& words, AddressDefinition*, KeywordDefinition* def) { return oneBlockPecks(words, kFace, def); }
long kwLCycle74Seicos(const BlockWords& words, AddressDefinition*, KeywordDefinition* def) { return oneBlockPecks(words, kFaceSeicos, def); }
long kwLCycle74_16T(const BlockWords& words, AddressDefinition*, KeywordDefinition* def) { return twoBlockPecks(words, kFaceTwoBlock, def); }
long kwLCycle75(const BlockWords& words, AddressDefinition*, KeywordDefinition* def) { return oneBlockPecks(words, kGroove, def); }
long kwLCycle75Seicos(const BlockWords& words, AddressDefinition*, KeywordDefinition* def) { return oneBlockPecks(words, kGrooveSeicos, def); }
long kwLCycle75_16T(const BlockWords& words, AddressDefinition*, KeywordDefinition* def) { return twoBlockPecks(words, kGrooveTwoBlock, def); }
