// The OSP compound threading cycles: one block cuts a whole thread along Z (G71) or along X
// (G72) in passes of falling depth. The block's M words choose the infeed and the depth
// pattern; the table of pass levels runs from the crest towards the last roughing level, and
// every level is one pass of six moves at the feed in force.
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

#include "core/modal_state.h"
#include "cycles/lathe_cycles.h"
#include "cycles/nc_cycles.h"
#include "cycles/osp_cycles.h"
#include "handlers/handler_support.h"
#include "handlers/motion_generator.h"
#include "ncdata/block_words.h"
#include "tx_math.h"

namespace {

constexpr double kTolerance = 0.001;
constexpr double kLeastAngle = 0.0001;
constexpr double kMCodeMatch = 1e-10;

double degrees(double a) { return a * kPi / 180.0; }

// The table under construction, bounded by its room.
class LevelTable {
public:
    explicit LevelTable(std::vector<double>& levels) : levels_(levels) { levels_.clear(); }
    void add(double v)
    {
        if (levels_.size() < kOspMaxThreadLevels)
            levels_.push_back(v);
        else
            full_ = true;
    }
    bool full() const { return full_; }
    size_t size() const { return levels_.size(); }
    double last() const { return levels_.back(); }
    void clear() { levels_.clear(); }

private:
    std::vector<double>& levels_;
    bool full_ = false;
};

// The integer part of g / b, or more than the table holds when b gives no step.
long stepCount(double g, double b)
{
    if (b <= 0.0)
        return g < kTolerance ? 0 : static_cast<long>(kOspMaxThreadLevels) + 1;
    const double n = std::floor(g / b);
    return n > static_cast<double>(kOspMaxThreadLevels) ? static_cast<long>(kOspMaxThreadLevels) + 1
                                                        : static_cast<long>(n);
}

// Fractions of the first cut added above f, each only when the rest stays at least 0.001.
void addFinishingSteps(LevelTable& t, double f, double g, std::initializer_list<double> steps, bool always)
{
    for (double s : steps)
        if (always || g - s >= kTolerance)
            t.add(f + s);
    t.add(f);
}

int resultOf(const LevelTable& t) { return t.full() ? kOspLevelsTooMany : kOspLevelsOk; }

void stepLevels(LevelTable& t, double l, double b, long from, long to)
{
    for (long k = from; k <= to && !t.full(); ++k)
        t.add(l - static_cast<double>(k) * b);
}

// Constant-area levels l - b sqrt(k) while the rest stays at least 0.001.
void areaLevels(LevelTable& t, double l, double g, double b)
{
    for (long k = 1; g - b * std::sqrt(static_cast<double>(k)) >= kTolerance && !t.full(); ++k)
        t.add(l - b * std::sqrt(static_cast<double>(k)));
}

// Zigzag with constant area: pairs at the mean of two area depths and at the deeper one.
void zigzagAreaLevels(LevelTable& t, double l, double f, double g, double b)
{
    double previous = 0.0;
    for (long k = 2; !t.full(); k += 2) {
        const double u = b * std::sqrt(static_cast<double>(k));
        if (g - u < kTolerance)
            break;
        t.add(l - (previous + u) / 2);
        t.add(l - u);
        previous = u;
    }
    t.add(l - (g + previous) / 2);
    t.add(f);
}

// Zigzag with the flank angle: each step keeps the chip area of the first two.
void zigzagAngleLevels(LevelTable& t, double l, double f, double g, double b)
{
    if (g - 2 * b < kTolerance) {
        t.add((f + l) / 2);
        t.add(f);
        return;
    }
    t.add(l - b);
    t.add(l - 2 * b);
    for (double r = 2 * b; !t.full();) {
        const double s = (std::sqrt(4 * r * r + 36 * b * b) - 2 * r) / 6;
        if (s < kTolerance) {
            t.clear(); // the steps vanish: no roughing pass at all
            return;
        }
        r += 2 * s;
        if (g - r < kTolerance)
            break;
        t.add(l - r + s);
        t.add(l - r);
    }
    t.add((f + t.last()) / 2);
    t.add(f);
}

} // namespace

bool lcOspThreadDepthsZigzag73(std::vector<double>& levels, double d, double root, double b, double c)
{
    LevelTable t(levels);
    const double l = root + d, f = root + c, g = d - c;
    const long m = stepCount(g, b);
    if (m == 0) {
        addFinishingSteps(t, f, g, {5 * b / 8, b / 4, b / 8}, false);
        return !t.full();
    }
    stepLevels(t, l, b, 1, m - 2);
    const double base = l - static_cast<double>(m - 2) * b;
    if (m >= 2) {
        const double e = g - static_cast<double>(m) * b + b;
        t.add(base - e / 2);
        t.add(base - e);
    } else if (g - b >= kTolerance) {
        const double e = g - b;
        t.add(l - e / 2);
        t.add(l - e);
    }
    addFinishingSteps(t, f, g, {5 * b / 8, b / 4, b / 8}, true);
    return !t.full();
}

int lcOspThreadDepths(std::vector<double>& levels, double angle, double root, double b, double c, double d, int infeed,
                      int pattern)
{
    const bool straight = infeed == kOspInfeedStraight || infeed == kOspInfeedFlank;
    if (!straight && infeed != kOspInfeedZigzag)
        return kOspLevelsUnknownCombination;
    if (pattern != kOspPatternSteps && pattern != kOspPatternEven && pattern != kOspPatternArea &&
        pattern != kOspPatternAreaAngle)
        return kOspLevelsUnknownCombination;
    if (pattern == kOspPatternAreaAngle && angle < kLeastAngle)
        return kOspLevelsNoAngle;
    if (!straight && pattern == kOspPatternSteps)
        return lcOspThreadDepthsZigzag73(levels, d, root, b, c) ? kOspLevelsOk : kOspLevelsTooMany;
    LevelTable t(levels);
    const double l = root + d, f = root + c, g = d - c;
    const long n = stepCount(g, b);
    const double rest = g - static_cast<double>(n) * b;
    if (n > static_cast<long>(kOspMaxThreadLevels))
        return kOspLevelsTooMany;
    if (straight && pattern == kOspPatternSteps) {
        if (n == 0) {
            addFinishingSteps(t, f, g, {b / 2, b / 4, b / 8}, false);
            return resultOf(t);
        }
        stepLevels(t, l, b, 1, n - 1);
        if (rest >= kTolerance)
            t.add(f + b);
        addFinishingSteps(t, f, g, {b / 2, b / 4, b / 8}, true);
    } else if (pattern == kOspPatternEven) {
        stepLevels(t, l, b, 1, n);
        if (straight && rest >= kTolerance) {
            t.add(f);
        } else if (!straight && rest >= kTolerance) {
            t.add(f + rest / 2);
            t.add(f);
        }
    } else if (straight) {
        areaLevels(t, l, g, b);
        t.add(f);
    } else if (pattern == kOspPatternArea) {
        zigzagAreaLevels(t, l, f, g, b);
    } else {
        zigzagAngleLevels(t, l, f, g, b);
    }
    return resultOf(t);
}

namespace {

constexpr int kReflectZ = 1, kReflectX = 2;

// One threading block read and checked: the end point and the thread's shape in the frame
// where the thread runs towards smaller Z (G71; X for G72) with the start above it.
struct ThreadBlock {
    bool face = false; // G72: along X, the depth along Z
    long location = 0;
    double x0 = 0, z0 = 0, xe = 0, ze = 0;
    double taper = 0, angle = 0;
    double b = 0, c = 0, d = 0, ch = 0;
    bool allowanceGiven = false;
    int infeed = kOspInfeedStraight, pattern = kOspPatternSteps;
    int reflect = 0;
};

bool fail(const ThreadBlock& t, long number)
{
    lcReport(number, t.location);
    return false;
}

// A word that must be present and not negative, halved for G71's radial amounts.
bool readAmount(const BlockWords& written, ThreadBlock& t, wchar_t letter, double& out)
{
    if (!lcWord(written, letter))
        return fail(t, kMsgCycleWordMissing);
    if (lcStoredWord(written, letter) < 0)
        return fail(t, kMsgCycleValue);
    out = t.face ? lcStoredWord(written, letter) : lcStoredWord(written, letter) / 2;
    return true;
}

// Taper from A (an angle, normalised into 0..360) or from I (G72: K).
bool readTaper(const BlockWords& written, ThreadBlock& t)
{
    const wchar_t taperLetter = t.face ? L'K' : L'I';
    if (!lcWord(written, L'A')) {
        t.taper = lcStoredWord(written, taperLetter);
        return true;
    }
    if (lcWord(written, taperLetter))
        return fail(t, kMsgCycleValue);
    const double angle = written.word(L'A')->value;
    double a = std::isfinite(angle) ? std::fmod(angle, 360.0) : 0.0;
    if (a < 0)
        a += 360.0;
    // the poles of the taper formula: the thread would run along the other axis
    constexpr double kFacePoles[] = {0, 180, 360}, kAlongPoles[] = {90, 270, 90};
    for (double pole : t.face ? kFacePoles : kAlongPoles)
        if (std::fabs(a - pole) < kTolerance)
            return fail(t, kMsgCycleValue);
    t.taper = t.face ? std::tan(degrees(a - 270)) * (t.z0 - t.ze) : std::tan(degrees(180 - a)) * (t.z0 - t.ze);
    return true;
}

bool matchesCode(double value, int code) { return std::fabs(value - code) <= kMCodeMatch; }

void readMCodes(const BlockWords& written, ThreadBlock& t)
{
    for (const BlockWord* m = written.word(L'M'); m && m->present; m = m->next) {
        for (int code : {32, 33, 34})
            if (matchesCode(m->value, code))
                t.infeed = code;
        for (int code : {73, 74, 75})
            if (matchesCode(m->value, code))
                t.pattern = code;
    }
}

// M75 takes its constant-area pattern from the definition's first option.
bool resolvePattern(ThreadBlock& t, const KeywordDefinition* def)
{
    if (t.pattern != 75)
        return true;
    const wchar_t* option = ncDefOption(def, 0);
    if (!option[0])
        return fail(t, kMsgCycleWordMissing);
    if (std::wcscmp(option, L"3") == 0) {
        const double g = t.d - t.c;
        t.pattern = t.d * t.d - g * g > t.b * t.b ? kOspPatternAreaAngle : kOspPatternArea;
    } else if (std::wcscmp(option, L"4") == 0) {
        t.pattern = kOspPatternAreaAngle;
    } else {
        return fail(t, kMsgCycleValue);
    }
    return true;
}

// Turns the block so that the thread runs towards smaller Z with the start above it.
bool orient(ThreadBlock& t)
{
    const double dz = t.z0 - t.ze, dx = t.x0 - t.xe;
    if (std::fabs(dz) < kTolerance || std::fabs(dx) < kTolerance)
        return fail(t, kMsgCycleValue);
    if (dz <= -kTolerance) {
        t.ze = 2 * t.z0 - t.ze;
        t.reflect |= kReflectZ;
    }
    if (dx <= -kTolerance) {
        t.taper = -t.taper;
        t.xe = 2 * t.x0 - t.xe;
        t.reflect |= kReflectX;
    }
    const double clearance = t.face ? (t.z0 - t.ze) - t.d : (t.x0 - t.xe) - t.d;
    if (clearance < kTolerance)
        return fail(t, kMsgCycleValue);
    return true;
}

bool readBlock(ThreadBlock& t, const KeywordDefinition* def)
{
    const BlockWords written = lcWrittenWords();
    if (!lcWord(written, L'X') || !lcWord(written, L'Z'))
        return fail(t, kMsgCycleWordMissing);
    const txpos here = ncModal().programPos;
    t.x0 = here.x, t.z0 = here.z;
    t.xe = lcStoredWord(written, L'X') / 2, t.ze = lcStoredWord(written, L'Z');
    if (!readTaper(written, t))
        return false;
    t.angle = lcStoredWord(written, L'B');
    if (lcWord(written, L'B') && !(t.angle >= 0 && t.angle < 180))
        return fail(t, kMsgCycleValue);
    if (!readAmount(written, t, L'D', t.b))
        return false;
    const wchar_t allowance = t.face ? L'W' : L'U';
    if (lcWord(written, allowance)) {
        if (lcStoredWord(written, allowance) < 0)
            return fail(t, kMsgCycleValue);
        t.c = t.face ? lcStoredWord(written, allowance) : lcStoredWord(written, allowance) / 2;
        t.allowanceGiven = true;
    }
    if (!readAmount(written, t, L'H', t.d))
        return false;
    if (t.d - t.c < 0)
        return fail(t, kMsgCycleValue);
    if (ncThreadChamfering())
        t.ch = lcWord(written, L'L') ? lcStoredWord(written, L'L') : t.d * std::tan(degrees(t.angle / 2));
    readMCodes(written, t);
    return resolvePattern(t, def) && orient(t);
}

// The points of one pass in the frame (a: along the depth, s: along the thread): where the
// pass starts along the thread, the level, the end of the thread cut and of the pull-out.
struct PassPoints {
    double level, start, cutDepth, cutEnd, outDepth;
};

// Emits one pass of six moves, (depth, along) given as (X, Z) for G71 and (Z, X) for G72:
// the face form is the same pass in the exchanged frame.
void lcOspThreadPass(const ThreadBlock& t, const PassPoints& p)
{
    const double depth0 = t.face ? t.z0 : t.x0, along0 = t.face ? t.x0 : t.z0;
    const double alongEnd = t.face ? t.xe : t.ze;
    auto move = [&](int16_t kind, double depth, double along) {
        double x = t.face ? along : depth, z = t.face ? depth : along;
        if (t.reflect & kReflectX)
            x = 2 * t.x0 - x;
        if (t.reflect & kReflectZ)
            z = 2 * t.z0 - z;
        ncOutputCycleMove(kind, x, 0, z, 0, 0, 0);
    };
    move(kLatheRapid, depth0, p.start);
    move(kLatheRapid, p.level, p.start);
    move(kLatheCut, p.cutDepth, p.cutEnd);
    move(kLatheCut, p.outDepth, alongEnd);
    if (depth0 - p.outDepth >= kTolerance)
        move(kLatheRapid, depth0, alongEnd);
    move(kLatheRapid, depth0, along0);
}

void lcOspThreadPasses(const ThreadBlock& t, const std::vector<double>& levels)
{
    // along: the thread's axis; depth: the other
    const double along0 = t.face ? t.x0 : t.z0, alongEnd = t.face ? t.xe : t.ze;
    const double root = t.face ? t.ze : t.xe;
    const double length = along0 - alongEnd;
    const double slope = t.taper / length, crest = t.taper + root + t.d, f = root + t.c;
    const bool chamfer = ncThreadChamfering() != 0;
    const double flank = t.angle >= kLeastAngle ? std::tan(degrees((180 - t.angle) * 90 / 180)) : 0.0;
    const double taper2 = chamfer ? (length - t.ch) * slope : t.taper;
    const double chamferStart = alongEnd + t.ch;
    for (double v : levels) {
        const double shift = flank != 0.0 ? (v - f) / flank : 0.0;
        const double start = along0 + shift;
        if (chamfer)
            lcOspThreadPass(t, {v, start, v + taper2, chamferStart + shift, (v - f) + crest});
        else {
            const double depth = v + slope * (start - chamferStart);
            lcOspThreadPass(t, {v, start, depth, alongEnd, depth});
        }
    }
    if (t.allowanceGiven)
        lcOspThreadPass(t, {root, along0, taper2 + root, chamferStart, levels.empty() ? f : crest});
}

long threadCycle(bool face, long location, const KeywordDefinition* def)
{
    ncBlockConsumed() = 1; // consumed whatever follows
    ThreadBlock t;
    t.face = face;
    t.location = location;
    if (!readBlock(t, def))
        return 0;
    std::vector<double> levels;
    switch (lcOspThreadDepths(levels, t.angle, face ? t.ze : t.xe, t.b, t.c, t.d, t.infeed, t.pattern)) {
    case kOspLevelsOk:
        lcOspThreadPasses(t, levels);
        break;
    case kOspLevelsUnknownCombination:
        lcReport(kMsgLatheContour, location);
        break;
    default:
        lcReport(kMsgCycleValue, location);
        break;
    }
    return 0;
}

} // namespace

long kwLCycle71Osp(const BlockWords&, AddressDefinition*, KeywordDefinition* def) { return threadCycle(false, 183, def); }
long kwLCycle72Osp(const BlockWords&, AddressDefinition*, KeywordDefinition* def) { return threadCycle(true, 187, def); }
