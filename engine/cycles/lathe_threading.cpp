// The multiple threading cycle: one block (or a pair) cuts a whole thread in passes of
// growing depth, a closing pass that leaves the finishing allowance and the finishing
// passes at the full height. Each pass approaches, cuts the thread with its chamfered
// run-out and returns. Three forms: two blocks, one block with four infeed modes, and the
// SEICOS block.
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>

#include "core/modal_state.h"
#include "cycles/lathe_cycles.h"
#include "cycles/nc_cycles.h"
#include "ncdata/block_words.h"
#include "ncdata/parser_context.h"
#include "tx_math.h"

namespace {

constexpr long kLocationTwoBlock = 200;
constexpr long kLocationOneBlock = 201;
constexpr long kLocationSeicos = 202;
constexpr int kSlotFirstP = 3, kSlotMinDepth = 4, kSlotHeight = 13, kSlotFirstDepth = 14;
constexpr int kSlotAllowance = 15, kSlotTaper = 16;
constexpr int kMaxRoughingPasses = 10000;
constexpr int kClosingPass = 0, kFinishingPass = -1;

struct ThreadCycle {
    double x0 = 0, y0 = 0, z0 = 0; // the start point
    double u = 0, w = 0;            // from the start to the thread's end
    double su = 1, sw = 1;
    double k = 0;    // thread height
    double dd = 0;   // first depth of cut
    double dmin = 0; // least increase of depth
    double d = 0;    // finishing allowance
    double i = 0;    // taper
    double lead = 0;
    double t = 0;    // tan of half the tool angle
    double c = 0;    // run-out length
    int mode = 1;    // infeed mode of the one-block form
    double angle = 0;
};

// What one pass leaves for the next of the same cycle.
struct PassState {
    double previous = 0;      // the last roughing depth
    double lastWithin = 0;    // the last depth that did not pass k - d
    double closingShift = 0;  // t x the closing pass's infeed
    double closingOffset = 0; // su x the closing pass's depth
    int roughingCount = 0;    // N of the one-block form
    int zigzagPhase = 0;      // mode 4 beyond the straight steps: 1 half, 2 k - d, 3 k
};

double deg(double degrees) { return degrees * kPi / 180.0; }

// The six moves of one pass at depth dn: approach to (firstX, passZ), thread start, the
// cut and its run-out, the returns.
void threadPass(const tagLatheCycle* r, const ThreadCycle& g, double dn, double firstX, double passZ,
                bool threadState)
{
    ModalState& m = ncModal();
    const double runOutRise = g.w != 0 ? std::fabs(g.c * g.i / g.w) : 0.0;
    lcRapidTo(r, {passZ, firstX});
    lcRapidTo(r, {passZ, g.x0 + g.u + g.i + g.su * (dn - g.k)});
    m.threadPhaseCarry = 0.0; // every pass starts at the thread's start angle
    if (threadState)
        m.threadCutting = 1;
    const double cutEndZ = g.z0 + g.w - g.sw * g.c;
    lcFeedTo(r, {cutEndZ, g.x0 + g.u + g.su * (dn - g.k) + g.su * runOutRise});
    if (threadState)
        ncCarryThreadPhase(cutEndZ - passZ); // the run-out continues the groove
    lcFeedTo(r, {g.z0 + g.w, g.x0 + g.u + g.su * (dn - g.k - g.c)});
    m.threadCutting = 0;
    m.threadPhaseCarry = 0.0;
    lcRapidTo(r, {g.z0 + g.w, g.x0});
    lcRapidTo(r, {g.z0, g.x0});
}

// A single-edge pass: the flank shift of its infeed and the approach of its depth; the
// finishing passes take the closing pass's.
void singleEdgePass(const tagLatheCycle* r, const ThreadCycle& g, PassState& s, int n, double dn, double infeed,
                    bool threadState)
{
    double shift = g.t * infeed, offset = g.su * dn;
    if (n == kFinishingPass) {
        shift = s.closingShift;
        offset = s.closingOffset;
    } else if (n == kClosingPass) {
        s.closingShift = shift;
        s.closingOffset = offset;
    }
    threadPass(r, g, dn, g.x0 + offset, g.z0 + g.sw * shift, threadState);
}

// Depth of roughing pass n >= 1 growing with the square root of n, at least dmin deeper
// than the one before.
double rootDepth(const ThreadCycle& g, PassState& s, int n)
{
    double dn = n == 1 ? g.dd : g.dd * std::sqrt(static_cast<double>(n));
    if (n >= 2 && dn - s.previous < g.dmin)
        dn = s.previous + g.dmin;
    s.previous = dn;
    return dn;
}

double zigzagRootDepth(const ThreadCycle& g, PassState& s, int n)
{
    double dn = n == 1 ? g.dd * std::sqrt(2.0) * 0.5
                : n % 2 ? g.dd * (std::sqrt(n - 1.0) + std::sqrt(n + 1.0)) * 0.5
                        : g.dd * std::sqrt(static_cast<double>(n));
    if (n >= 2 && dn < s.previous + g.dmin)
        dn = s.previous + g.dmin;
    s.previous = dn;
    return dn;
}

// Mode 4: straight steps while they stay within k - d, then in turn half the rest, k - d
// and k. Without an allowance k is k - d, so the roughing ends at k instead (beyond).
double zigzagStepDepth(const ThreadCycle& g, PassState& s, int n)
{
    const double limit = g.k - g.d;
    double dn = n * g.dd;
    if (s.zigzagPhase == 0 && dn > limit)
        s.zigzagPhase = 1;
    switch (s.zigzagPhase) {
    case 1: dn = s.previous + (limit - s.previous) * 0.5; break;
    case 2: dn = limit; break;
    case 3: dn = g.d > 0 ? g.k : std::nextafter(limit, limit + 1.0); break;
    default: break;
    }
    if (s.zigzagPhase > 0)
        s.zigzagPhase = s.zigzagPhase % 3 + 1;
    s.previous = dn;
    return dn;
}

double lcThreadPassDepth(const ThreadCycle& g, PassState& s, int n)
{
    switch (g.mode) {
    case 2: return zigzagRootDepth(g, s, n);
    case 3: return n * g.dd;
    case 4: return zigzagStepDepth(g, s, n);
    default: return rootDepth(g, s, n);
    }
}

// The number of the first depth beyond k - d, counted on a fresh sequence.
int countRoughing(const ThreadCycle& g)
{
    PassState s;
    int n = 1;
    while (n < kMaxRoughingPasses && lcThreadPassDepth(g, s, n) <= g.k - g.d)
        ++n;
    return n;
}

// One pass of the one-block form; false when roughing pass n would pass k - d.
bool lcThreadPass(const tagLatheCycle* r, const ThreadCycle& g, PassState& s, int n)
{
    const double limit = g.k - g.d;
    double dn = n == kClosingPass ? limit : g.k;
    const double before = s.lastWithin;
    if (n >= 1) {
        dn = lcThreadPassDepth(g, s, n);
        if (dn > limit)
            return false;
        s.lastWithin = dn;
    }
    const bool zigzag = g.mode == 2 || g.mode == 4;
    double infeed = dn;
    if (zigzag)
        infeed = n == kFinishingPass ? g.k : n == kClosingPass ? limit - before : dn - before;
    if (!zigzag) {
        singleEdgePass(r, g, s, n, dn, infeed, true);
        return true;
    }
    const bool shifted = n == kClosingPass || (n >= 1 && (s.roughingCount - n) % 2 == 0);
    const double h = shifted ? g.sw * g.t * infeed : 0.0;
    threadPass(r, g, dn, g.x0 + g.sw * infeed, g.z0 - h, true);
    return true;
}

// The depth of pass n of the two-block and SEICOS forms; false when roughing pass n would pass k - d.
bool rootPassDepth(const ThreadCycle& g, PassState& s, int n, double* dn)
{
    *dn = n == kClosingPass ? g.k - g.d : g.k;
    if (n >= 1) {
        *dn = rootDepth(g, s, n);
        if (*dn > g.k - g.d)
            return false;
    }
    return true;
}

// One pass of the two-block form.
bool lcThreadPass16T(const tagLatheCycle* r, const ThreadCycle& g, PassState& s, int n)
{
    double dn = 0.0;
    if (!rootPassDepth(g, s, n, &dn))
        return false;
    singleEdgePass(r, g, s, n, dn, dn, true);
    return true;
}

// One pass of the SEICOS form.
bool lcThreadPassSeicos(const tagLatheCycle* r, const ThreadCycle& g, PassState& s, int n)
{
    double dn = 0.0;
    if (!rootPassDepth(g, s, n, &dn))
        return false;
    threadPass(r, g, dn, g.x0 + g.su * dn, g.z0 + g.sw * g.t * dn, false);
    return true;
}

double halvedOnLathe(const BlockWords& words, const BlockWords& written, wchar_t letter)
{
    return ncScaledWordValue(written, letter) * (lcDiameterX(words) ? 0.5 : 1.0);
}

// The end point's distances from U and W, or X and Z less the start; false after
// reporting a second word for one axis.
bool takeEndPoint(const BlockWords& block, const BlockWords& written, tagLatheCycle* r, ThreadCycle& g, long location)
{
    const txpos here = ncModal().programPos;
    g.x0 = here.x;
    g.y0 = here.y;
    g.z0 = here.z;
    lcSet(r, kSlotStartY, here.y);
    struct Word {
        wchar_t letter;
        int slot;
        double value;
    };
    const Word ends[] = {{L'U', kSlotU, halvedOnLathe(block, written, L'U')}, {L'W', kSlotW, ncScaledWordValue(written, L'W')},
                         {L'X', kSlotU, halvedOnLathe(block, written, L'X') - here.x}, {L'Z', kSlotW, ncScaledWordValue(written, L'Z') - here.z}};
    for (const Word& w : ends) {
        if (!lcWord(written, w.letter))
            continue;
        if (lcGiven(r, w.slot)) {
            lcReport(kMsgCycleValue, location);
            return false;
        }
        lcSet(r, w.slot, w.value);
    }
    g.u = lcValue(r, kSlotU);
    g.w = lcValue(r, kSlotW);
    g.su = g.u < 0 ? -1.0 : 1.0;
    g.sw = g.w < 0 ? -1.0 : 1.0;
    return true;
}

bool zeroLength(const ThreadCycle& g)
{
    const double least = ncLeastInputIncrement();
    return std::fabs(g.u) < least && std::fabs(g.w) < least;
}

bool commonRangesHold(const ThreadCycle& g)
{
    return g.k > 0 && g.dd > 0 && g.d >= 0 && g.dmin >= 0 && g.lead > 0;
}

// The thread's feed: the lead per revolution, or times the speed per minute.
void setThreadFeed(const ThreadCycle& g)
{
    ncModal().threadLead = g.lead;
    lcSetThreadFeed(g.lead);
}

void endCycle(LatheCycleCell slot)
{
    lcRetire(slot);
    ncBlockConsumed() = 1;
}

// Roughing passes until one would pass k - d, the closing pass, and `finishing` passes.
template <typename Pass>
void runPasses(Pass pass, bool closing, int finishing)
{
    for (int n = 1; n <= kMaxRoughingPasses && pass(n); ++n) {
    }
    if (closing)
        pass(kClosingPass);
    for (int f = 0; f < finishing; ++f)
        pass(kFinishingPass);
    lcRestoreFeed();
}

long twoBlockThreading(const BlockWords& words, const KeywordDefinition* def)
{
    const BlockWords written = lcWrittenWords();
    const long location = kLocationTwoBlock;
    const LatheCycleCell slot = lcTakeSlot(location);
    if (!slot)
        return 0;
    if (!(lcWord(written, L'U') || lcWord(written, L'W') || lcWord(written, L'X') || lcWord(written, L'Z'))) {
        tagLatheCycle* r = lcNewRecord(slot, 76, location);
        if (!r)
            return 0;
        if (lcWord(written, L'P'))
            lcSet(r, kSlotFirstP, lcStoredWord(written, L'P'));
        if (lcWord(written, L'Q'))
            lcSet(r, kSlotMinDepth, ncScaledWordValue(written, L'Q'));
        if (lcWord(written, L'R'))
            lcSet(r, kSlotAllowance, ncScaledWordValue(written, L'R'));
        ncBlockConsumed() = 1;
        return 0;
    }
    // the record of a first block; any other cycle's record is no first block of this one
    tagLatheCycle* r = slot.record();
    if ((!r || r->code != 76) && !(r = lcNewRecord(slot, 76, location)))
        return 0;
    for (auto [letter, s] : {std::pair{L'P', kSlotHeight}, std::pair{L'Q', kSlotFirstDepth}, std::pair{L'R', kSlotTaper}})
        if (lcWord(written, letter))
            lcSet(r, s, ncScaledWordValue(written, letter));
    lcSet(r, kSlotFeed, lcWord(written, L'F') ? ncScaledWordValue(written, L'F') : ncModal().threadLead);
    ThreadCycle g;
    if (!takeEndPoint(words, written, r, g, location))
        return 0;
    int m = static_cast<int>(lcOption(def, 3));
    double runOut = lcOption(def, 0), toolAngle = lcOption(def, 1);
    if (lcGiven(r, kSlotFirstP)) {
        const long p = static_cast<long>(r->slots[kSlotFirstP]);
        m = static_cast<int>(p / 10000);
        runOut = static_cast<double>((p % 10000) / 100) * 0.1;
        toolAngle = static_cast<double>(p % 100);
    }
    g.d = lcValue(r, kSlotAllowance, lcOption(def, 2));
    g.dmin = lcValue(r, kSlotMinDepth);
    g.k = lcValue(r, kSlotHeight);
    g.dd = lcValue(r, kSlotFirstDepth);
    g.i = lcValue(r, kSlotTaper);
    g.lead = lcValue(r, kSlotFeed);
    if (m > 99 || runOut < 0 || runOut > 9.91 || toolAngle < 0 || toolAngle > 80 || !commonRangesHold(g)) {
        lcReport(kMsgCycleValue, location);
        return 0;
    }
    g.t = std::tan(deg(toolAngle / 2));
    g.c = ncThreadChamfering() ? g.lead * runOut : 0.0;
    if (!zeroLength(g)) {
        setThreadFeed(g);
        PassState s;
        runPasses([&](int n) { return lcThreadPass16T(r, g, s, n); }, true, m);
    }
    endCycle(slot);
    return 0;
}

// The words of the one-block forms; false after reporting.
bool oneBlockWords(const BlockWords& block, const BlockWords& written, tagLatheCycle* r, ThreadCycle& g, long location)
{
    if (!takeEndPoint(block, written, r, g, location))
        return false;
    g.mode = lcWord(written, L'P') ? static_cast<int>(lcStoredWord(written, L'P')) : 1;
    g.angle = ncScaledWordValue(written, L'Q');
    g.i = ncScaledWordValue(written, L'I');
    g.k = ncScaledWordValue(written, L'K');
    g.dd = ncScaledWordValue(written, L'D');
    g.lead = ncScaledWordValue(written, L'F');
    return true;
}

// A fresh record for a one-block form with its words read; null after reporting.
tagLatheCycle* oneBlockRecord(const BlockWords& words, const BlockWords& written, LatheCycleCell slot, ThreadCycle& g, long location)
{
    tagLatheCycle* r = slot ? lcNewRecord(slot, 76, location) : nullptr;
    return r && oneBlockWords(words, written, r, g, location) ? r : nullptr;
}

long oneBlockThreading(const BlockWords& words, const KeywordDefinition* def)
{
    const BlockWords written = lcWrittenWords();
    const long location = kLocationOneBlock;
    const LatheCycleCell slot = lcTakeSlot(location);
    ThreadCycle g;
    if (!oneBlockRecord(words, written, slot, g, location))
        return 0;
    const double toolAngle = lcWord(written, L'A') ? ncScaledWordValue(written, L'A') : lcOption(def, 1);
    g.c = lcOption(def, 0);
    g.d = lcOption(def, 2);
    g.dmin = lcOption(def, 3);
    if (g.angle < 0 || g.angle > 360 || g.mode < 1 || g.mode > 4 || g.c < 0.1 * g.lead || g.c > 12.8 * g.lead ||
        toolAngle < 0 || toolAngle > 120 || !commonRangesHold(g)) {
        lcReport(kMsgCycleValue, location);
        return 0;
    }
    g.t = std::tan(deg(toolAngle / 2));
    if (!ncThreadChamfering())
        g.c = 0.0; // checked against the lead above, whatever the switch
    if (!zeroLength(g)) {
        ModalState& m = ncModal();
        m.threadStartAngle = g.angle;
        setThreadFeed(g);
        PassState s;
        s.roughingCount = countRoughing(g);
        runPasses([&](int n) { return lcThreadPass(slot.record(), g, s, n); }, true, 1);
        m.threadStartAngle = 0.0;
    }
    endCycle(slot);
    return 0;
}

long seicosThreading(const BlockWords& words, const KeywordDefinition* def)
{
    const BlockWords written = lcWrittenWords();
    const long location = kLocationSeicos;
    const LatheCycleCell slot = lcTakeSlot(location);
    ThreadCycle g;
    if (!oneBlockRecord(words, written, slot, g, location))
        return 0;
    const double toolAngle = ncScaledWordValue(written, L'A');
    const double leads = lcOption(def, 0);
    g.c = leads * g.lead;
    g.d = lcOption(def, 1);
    g.dmin = lcOption(def, 2);
    if (g.angle < 0 || g.angle > 360 || leads < 0 || leads > 12.8 || toolAngle < 0 || toolAngle > 120 ||
        !commonRangesHold(g)) {
        lcReport(kMsgCycleValue, location);
        return 0;
    }
    g.t = std::tan(deg(toolAngle / 2));
    if (!zeroLength(g)) {
        lcSetThreadFeed(g.lead);
        PassState s;
        // the finishing pass cuts the full height, as the thread is meant to be
        runPasses([&](int n) { return lcThreadPassSeicos(slot.record(), g, s, n); }, false, 1);
    }
    endCycle(slot);
    return 0;
}

} // namespace

long kwLCycle76(const BlockWords& words, AddressDefinition*, KeywordDefinition* def) { return oneBlockThreading(words, def); }
long kwLCycle76_16T(const BlockWords& words, AddressDefinition*, KeywordDefinition* def) { return twoBlockThreading(words, def); }
long kwLCycle76Seicos(const BlockWords& words, AddressDefinition*, KeywordDefinition* def) { return seicosThreading(words, def); }
