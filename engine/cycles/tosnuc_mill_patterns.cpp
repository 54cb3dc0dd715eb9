// The milling patterns: a rectangle from the start point machined in one block at a series
// of depth levels, as a contour outside or inside it, a pocket in rings or in zig-zag
// strokes, or a face in zig-zag strokes. Every move is written at once as a record.
#include <algorithm>
#include <cmath>

#include "core/modal_state.h"
#include "cycles/nc_cycles.h"
#include "cycles/tosnuc_patterns.h"
#include "handlers/feed_dwell.h"
#include "handlers/handler_support.h"
#include "handlers/nc_handlers.h"
#include "handlers/pos_math.h"
#include "handlers/position_transforms.h"
#include "mchdef/mch_definition.h"
#include "motion/mof_records.h"
#include "ncdata/block_words.h"
#include "ncdata/word_spending.h"
#include "tools/offset_memory.h"
#include "core/engine_status.h"

namespace {

constexpr long kLocationParams = 412;
constexpr long kLocationFace1 = 408, kLocationFace2 = 409, kLocationPocket = 410, kLocationPocket2 = 411;
constexpr double kMaxLoops = 10000.0;
constexpr int kParamEvenStrokes = 23, kParamNoStrokeSplit = 24; // N0300_6, N0300_7
constexpr int kParamLevelRetract = 1;                           // N0302
constexpr double kWallClearance = 1.0;
constexpr int kMaxOffsetNumber = 899;
constexpr uint16_t kNoE = 1, kNoP = 2;

struct MillParams {
    CycleAxes axes;
    txpos current{0, 0, 0}; // program X, Y, Z
    double stepOver = 0.0, diameter = 0.0, feed = 0.0;
    double k = 0.0, pRatio = 0.0, q = 0.0, lastCut = 0.0, r = 0.0;
    double xExtent = 0.0, yExtent = 0.0, z = 0.0;
    int32_t e = 0;
    double levels = 1.0;
    int priority = 0;
};

double n0302() { return mchDef().params.reals[kParamLevelRetract]; }

// The pattern's feed for the moves after; the block's own F is spent.
void setFeed(double feed)
{
    ncSetFeedValue(feed);
    ncSpendWord(L'F');
}

// A relative move in plane order (first, second, depth); a cut or a rapid.
void tosnucMillMove(MillParams& m, double first, double second, double depth, bool cut)
{
    posAt(m.current, m.axes.a) += first;
    posAt(m.current, m.axes.b) += second;
    posAt(m.current, m.axes.drill) += depth;
    mofPutLine(m.current, cut ? kMotionTypeCutting : kMotionTypeRapid, cut ? kLineKindCutting : kLineKindRapid);
    ncSetPositionFromProgram(m.current.x, m.current.y, m.current.z);
}

void plungeAtHalfFeed(MillParams& m, double depth)
{
    setFeed(m.feed / 2.0);
    tosnucMillMove(m, 0, 0, depth, true);
    setFeed(m.feed);
}

} // namespace

double tosnucStepCount(double* last, double from, double to, double step)
{
    *last = step;
    if (from < to)
        return 0.0;
    if (std::fabs(from - to) <= kZeroTolerance)
        return 1.0;
    if (step <= kZeroTolerance)
        return kMaxLoops + 1.0; // a step that never arrives counts beyond every limit
    const double steps = std::ceil((from - to - kZeroTolerance) / step);
    *last = (from - to) - (steps - 1.0) * step;
    return steps + 1.0;
}

namespace {

bool refuse(const wchar_t* detail, long location)
{
    tosnucReportWord(detail, location);
    return false;
}

// The words of a milling pattern, checked; the offsets D gives the tool's diameter.
bool tosnucMillParams(const BlockWords& words, MillParams& m, const KeywordDefinition* def, uint16_t flags)
{
    const ModalState& modal = ncModal();
    m.axes = cycPlaneAxes();
    m.priority = tosnucPriorityOption(def) == 1 ? 1 : 0;
    m.current = modal.programPos;
    double x = 0, y = 0, r = 0, k = 0, z = 0;
    for (auto [letter, value] : {std::pair{L'X', &x}, {L'Y', &y}, {L'R', &r}, {L'K', &k}, {L'Z', &z}})
        tosnucTakeWord(words, letter, value);
    // the words name X and Y of the plane's first and second axis
    if (modal.incrementalMode == 0) {
        const double depth = posAt(m.current, m.axes.drill);
        r -= depth;
        k -= depth + r;
        y -= posAt(m.current, m.axes.b);
        x -= posAt(m.current, m.axes.a);
        z -= depth + r;
    }
    m.xExtent = x, m.yExtent = y, m.r = r, m.k = k, m.z = z;
    if (r > 0.0 || std::fabs(r) <= kZeroTolerance)
        return refuse(L"(I <= R)", kLocationParams);
    if (k >= 0.0)
        return refuse(L"(R <= K)", kLocationParams);
    if (k - z < 0.0)
        return refuse(L"(K < Z)", kLocationParams);
    if (tosnucTakeWord(words, L'Q', &m.q) && m.q < 0.0)
        return refuse(L"(Q)", kLocationParams);
    if (!words.present(L'D'))
        return refuse(L"(D)", kLocationParams);
    const double d = std::trunc(cycWrittenCount(words, L'D'));
    ncSpendWord(L'D');
    if (d < 1.0 || d > kMaxOffsetNumber)
        return refuse(L"(D)", kLocationParams);
    if (!toolGetOffset(OffsetTable::Radius, static_cast<int>(d), false, &m.diameter) || m.diameter <= kZeroTolerance)
        return refuse(L"(Dia)", kLocationParams);
    if (!(flags & kNoP)) {
        const double p = words.present(L'P') ? std::max(0.0, cycWrittenCount(words, L'P')) : 0.0;
        ncSpendWord(L'P');
        if (std::fabs(p) <= kZeroTolerance || p > 100.0)
            return refuse(L"(P)", kLocationParams);
        m.pRatio = p / 100.0;
    }
    m.feed = modal.feedModal;
    if (words.present(L'F')) {
        kwFeedrate(words, nullptr, nullptr);
        m.feed = ncModal().feedModal;
        ncSpendWord(L'F');
    }
    if (!(flags & kNoE) && words.present(L'E')) {
        m.e = static_cast<int32_t>(std::trunc(cycWrittenCount(words, L'E')));
        ncSpendWord(L'E');
    }
    m.levels = m.q == 0.0 ? 1.0 : tosnucStepCount(&m.lastCut, m.k, m.z, m.q);
    if (m.levels > kMaxLoops)
        return refuse(L"(Loop Count)", kLocationParams);
    m.stepOver = m.pRatio * m.diameter;
    return true;
}

// The plunge to the next level: by Q, or by the last cut for the last level.
double levelStep(const MillParams& m, double level) { return level + 1.0 >= m.levels ? m.lastCut : m.q; }

// Back up to the start depth and to the start point in the plane.
void finish(MillParams& m, const txpos& start)
{
    const double up = posAt(start, m.axes.drill) - posAt(m.current, m.axes.drill);
    tosnucMillMove(m, 0, 0, up, false);
    const double da = posAt(start, m.axes.a) - posAt(m.current, m.axes.a);
    const double db = posAt(start, m.axes.b) - posAt(m.current, m.axes.b);
    if (std::fabs(da) > kZeroTolerance || std::fabs(db) > kZeroTolerance)
        tosnucMillMove(m, da, db, 0, false);
    ncBlockConsumed() = 1;
}

// Four sides of a u by v rectangle, the first along the priority axis.
void sides(MillParams& m, double u, double v)
{
    if (m.priority == 0) {
        tosnucMillMove(m, u, 0, 0, true);
        tosnucMillMove(m, 0, v, 0, true);
        tosnucMillMove(m, -u, 0, 0, true);
        tosnucMillMove(m, 0, -v, 0, true);
    } else {
        tosnucMillMove(m, 0, v, 0, true);
        tosnucMillMove(m, u, 0, 0, true);
        tosnucMillMove(m, 0, -v, 0, true);
        tosnucMillMove(m, -u, 0, 0, true);
    }
}

bool tosnucRoundMill(MillParams& m, double direction)
{
    const txpos start = m.current;
    const double r = m.diameter / 2.0;
    const double a = m.xExtent + direction * m.diameter, b = m.yExtent + direction * m.diameter;
    tosnucMillMove(m, -direction * r, -direction * r, 0, false);
    tosnucMillMove(m, 0, 0, m.r, false);
    plungeAtHalfFeed(m, m.k);
    for (double level = 0; level < m.levels; level += 1.0) {
        if (level > 0.0)
            plungeAtHalfFeed(m, -levelStep(m, level));
        sides(m, a, b);
    }
    finish(m, start);
    return true;
}

bool pocketRings(MillParams& m)
{
    const double r = m.diameter / 2.0, s = m.stepOver;
    const double smaller = std::fabs(m.xExtent) <= std::fabs(m.yExtent) ? m.xExtent : m.yExtent;
    const double f = (smaller - s) / 2.0;
    double rings = 1.0, lastRing = s;
    if (std::fabs(f - r) <= kZeroTolerance) {
        lastRing = 0.0;
    } else if (r > f) {
        return refuse(L"(Loop Count)", kLocationPocket);
    } else {
        for (double inset = f - s;; inset -= s) {
            rings += 1.0;
            if (rings > kMaxLoops)
                return refuse(L"(Loop Count)", kLocationPocket);
            if (std::fabs(r - inset) <= kZeroTolerance)
                break;
            if (r > inset) {
                lastRing = inset + s - r;
                break;
            }
        }
    }
    const txpos start = m.current;
    tosnucMillMove(m, f, f, 0, false);
    tosnucMillMove(m, 0, 0, m.r, false);
    plungeAtHalfFeed(m, m.k);
    for (double level = 0; level < m.levels; level += 1.0) {
        if (level > 0.0) {
            tosnucMillMove(m, 0, 0, n0302(), false);
            tosnucMillMove(m, f - r, f - r, 0, false);
            plungeAtHalfFeed(m, -(levelStep(m, level) + n0302()));
        }
        double inset = f;
        for (double ring = 0; ring < rings; ring += 1.0) {
            if (ring > 0.0) {
                const double step = ring + 1.0 >= rings ? lastRing : s;
                tosnucMillMove(m, -step, -step, 0, true);
                inset -= step;
            }
            sides(m, m.xExtent - 2.0 * inset, m.yExtent - 2.0 * inset);
        }
    }
    finish(m, start);
    return true;
}

// A move along the stroke axis (the first plane axis, the second with priority 1) or
// across it.
void along(MillParams& m, double length, bool cut)
{
    m.priority == 0 ? tosnucMillMove(m, length, 0, 0, cut) : tosnucMillMove(m, 0, length, 0, cut);
}
void across(MillParams& m, double length, bool cut)
{
    m.priority == 0 ? tosnucMillMove(m, 0, length, 0, cut) : tosnucMillMove(m, length, 0, 0, cut);
}

bool pocketStrokes(MillParams& m)
{
    const double r = m.diameter / 2.0, w = m.diameter + 2.0 * kWallClearance, s = m.stepOver;
    const double strokeExtent = m.priority == 0 ? m.xExtent : m.yExtent;
    const double crossExtent = m.priority == 0 ? m.yExtent : m.xExtent;
    const double stroke = strokeExtent - w;
    double last = s;
    const double steps = tosnucStepCount(&last, crossExtent - w - s, 0.0, s);
    if (steps <= 0.0 || steps > kMaxLoops)
        return refuse(L"(Loop Count)", kLocationPocket2);
    const txpos start = m.current;
    tosnucMillMove(m, r + kWallClearance, r + kWallClearance, 0, false);
    tosnucMillMove(m, 0, 0, m.r, false);
    plungeAtHalfFeed(m, m.k);
    const auto stepOf = [&](double k) { return k <= 0.0 ? 0.0 : k >= steps ? last : s; };
    for (double level = 0; level < m.levels; level += 1.0) {
        if (level > 0.0) {
            tosnucMillMove(m, 0, 0, n0302(), false);
            tosnucMillMove(m, -(m.xExtent - w), -(m.yExtent - w), 0, false);
            plungeAtHalfFeed(m, -(levelStep(m, level) + n0302()));
        }
        double direction = 1.0;
        along(m, stroke, true);
        for (double k = 1.0; k <= steps; k += 1.0) {
            across(m, stepOf(k - 1.0) + stepOf(k), true);
            direction = -direction;
            along(m, direction * stroke, true);
            across(m, -stepOf(k), true);
        }
        across(m, stepOf(steps), true);
        if (std::fmod(steps, 2.0) == 1.0)
            along(m, stroke, true);
        // the finishing contour along the walls
        tosnucMillMove(m, kWallClearance, kWallClearance, 0, true);
        const double u = m.xExtent - m.diameter, v = m.yExtent - m.diameter;
        if (m.priority == 0) {
            tosnucMillMove(m, -u, 0, 0, true);
            tosnucMillMove(m, 0, -v, 0, true);
            tosnucMillMove(m, u, 0, 0, true);
            tosnucMillMove(m, 0, v, 0, true);
        } else {
            tosnucMillMove(m, 0, -v, 0, true);
            tosnucMillMove(m, -u, 0, 0, true);
            tosnucMillMove(m, 0, v, 0, true);
            tosnucMillMove(m, u, 0, 0, true);
        }
    }
    finish(m, start);
    return true;
}

// One face stroke: into the material and out of it at half feed, the middle at the feed.
void tosnucMillStroke(MillParams& m, double sign, double extent, double length)
{
    const bool split = !mchDef().params.flags[kParamNoStrokeSplit] && m.diameter < extent;
    if (!split) {
        along(m, sign * length, true);
        return;
    }
    setFeed(m.feed / 2.0);
    along(m, sign * 1.1 * m.diameter, true);
    setFeed(m.feed);
    along(m, sign * (extent - m.diameter), true);
    setFeed(m.feed / 2.0);
    along(m, sign * 1.1 * m.diameter, true);
    setFeed(m.feed);
}

// The tool down at the first stroke: a rapid to the start of the first stroke, by R, and
// the plunge by K (FACE2 at half feed).
void faceApproach(MillParams& m, double first, double second, bool joinedLevels)
{
    tosnucMillMove(m, first, second, 0, false);
    tosnucMillMove(m, 0, 0, m.r, false);
    if (joinedLevels)
        plungeAtHalfFeed(m, m.k);
    else
        tosnucMillMove(m, 0, 0, m.k, true);
}

// FACE1's change of level: up by N0302, back over the first stroke's start, down to the
// next level.
void faceLevelRestart(MillParams& m, const txpos& firstStroke, double level)
{
    tosnucMillMove(m, 0, 0, n0302(), false);
    tosnucMillMove(m, posAt(firstStroke, m.axes.a) - posAt(m.current, m.axes.a),
         posAt(firstStroke, m.axes.b) - posAt(m.current, m.axes.b), 0, false);
    tosnucMillMove(m, 0, 0, -(levelStep(m, level) + n0302()), true);
    setFeed(m.feed);
}

// Face milling with the strokes spread evenly. The count comes from the extent the strokes
// are spread over (X, Y with priority 1), so the strokes run along the other axis: n strokes
// at the pitch g = extent / n, each in the middle of its own band of width g, so that a
// tool at least g wide leaves nothing between them and the outer ones reach over the
// edges. Each stroke starts 0.6 D before the near edge and runs out beyond the far one
// (0.7 D for FACE1 with E), all over the same line, the zig-zag alternating in direction.
// FACE2's joined levels come back over the same strokes in reverse order, each stroke in
// the direction opposite to the one before, so the plunge is always where the tool ended,
// outside the face. After the last level a closing pass runs the strokes again at the
// final depth, from the tool reaching the step-over into the face at the near edge to the
// same at the far one: n strokes at the closing pitch.
bool faceMillEven(MillParams& m, bool joinedLevels)
{
    const double d = m.diameter, s = m.stepOver;
    const double spread = m.priority == 0 ? m.xExtent : m.yExtent;
    const double length = m.priority == 0 ? m.yExtent : m.xExtent;
    const double strokes = std::trunc(spread / s + 0.9);
    if (strokes <= 1.0)
        return joinedLevels ? refuse(L"(I)", kLocationFace2) : refuse(L"(Loop Count)", kLocationFace1);
    if (strokes > kMaxLoops)
        return refuse(L"(Loop Count)", joinedLevels ? kLocationFace2 : kLocationFace1);
    const double pitch = spread / strokes;
    const double closingPitch = (spread - 2.0 * s + d) / (strokes - 1.0);
    const double runOut = !joinedLevels && m.e != 0 ? 0.7 * d : 0.6 * d;
    const double stroke = 0.6 * d + length + runOut;
    const bool cutAcross = !joinedLevels && m.e == 0;
    // in plane order: along the strokes is the second axis with priority 0
    const auto strokeMove = [&](double l, bool cut) {
        m.priority == 0 ? tosnucMillMove(m, 0, l, 0, cut) : tosnucMillMove(m, l, 0, 0, cut);
    };
    const auto stepMove = [&](double l, bool cut) {
        m.priority == 0 ? tosnucMillMove(m, l, 0, 0, cut) : tosnucMillMove(m, 0, l, 0, cut);
    };
    // the strokes of one level or of the closing pass, the first in direction sign, each
    // step over by step; the direction of the last stroke is returned
    const auto zigZag = [&](double sign, double step) {
        strokeMove(sign * stroke, true);
        for (double k = 1.0; k < strokes; k += 1.0) {
            stepMove(step, cutAcross);
            sign = -sign;
            strokeMove(sign * stroke, true);
        }
        return sign;
    };
    const txpos start = m.current;
    m.priority == 0 ? faceApproach(m, pitch / 2.0, -0.6 * d, joinedLevels)
                    : faceApproach(m, -0.6 * d, pitch / 2.0, joinedLevels);
    const txpos firstStroke = m.current;
    double sign = 1.0, step = pitch;
    for (double level = 0; level < m.levels; level += 1.0) {
        if (level > 0.0 && joinedLevels) {
            plungeAtHalfFeed(m, -levelStep(m, level));
            sign = -sign, step = -step;
        } else if (level > 0.0) {
            faceLevelRestart(m, firstStroke, level);
            sign = 1.0;
        }
        sign = zigZag(sign, step);
    }
    tosnucMillMove(m, 0, 0, n0302(), false);
    const double firstClosing = s - d / 2.0;
    const double toA = posAt(start, m.axes.a) - posAt(m.current, m.axes.a);
    const double toB = posAt(start, m.axes.b) - posAt(m.current, m.axes.b);
    m.priority == 0 ? tosnucMillMove(m, toA + firstClosing, toB - 0.6 * d, 0, false)
                    : tosnucMillMove(m, toA - 0.6 * d, toB + firstClosing, 0, false);
    tosnucMillMove(m, 0, 0, -n0302(), true);
    zigZag(1.0, closingPitch);
    finish(m, start);
    return true;
}

bool faceMill(MillParams& m, bool joinedLevels)
{
    if (mchDef().params.flags[kParamEvenStrokes])
        return faceMillEven(m, joinedLevels);
    const long location = joinedLevels ? kLocationFace2 : kLocationFace1;
    const double d = m.diameter, s = m.stepOver;
    const double extent = m.priority == 0 ? m.xExtent : m.yExtent;
    const double width = (m.priority == 0 ? m.yExtent : m.xExtent) - 0.4 * d;
    const double stroke = extent + 1.2 * d;
    double last = s;
    const double moves = tosnucStepCount(&last, width - s, 0.0, s);
    if (moves <= 0.0 || moves > kMaxLoops)
        return refuse(L"(Loop Count)", location);
    const txpos start = m.current;
    m.priority == 0 ? faceApproach(m, -0.6 * d, 0.2 * d, joinedLevels) : faceApproach(m, 0.2 * d, -0.6 * d, joinedLevels);
    const txpos firstStroke = m.current;
    double sign = 1.0;
    for (double level = 0; level < m.levels; level += 1.0) {
        const bool reversed = joinedLevels && std::fmod(level, 2.0) == 1.0;
        if (level > 0.0 && joinedLevels) {
            plungeAtHalfFeed(m, -levelStep(m, level));
            sign = -sign; // back over the stroke the level before ended on
        } else if (level > 0.0) {
            faceLevelRestart(m, firstStroke, level);
            sign = 1.0;
        }
        tosnucMillStroke(m, sign, extent, stroke);
        for (double c = 1.0; c <= moves; c += 1.0) {
            across(m, (reversed ? -1.0 : 1.0) * (c >= moves ? last : s), false);
            sign = -sign;
            tosnucMillStroke(m, sign, extent, stroke);
        }
    }
    finish(m, start);
    return true;
}

using MillWork = bool (*)(MillParams& m);

long runMillPattern(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def, uint16_t flags, MillWork work)
{
    if (ncInPreScan())
        return 0;
    MillParams m;
    if (!tosnucMillParams(words, m, def, flags))
        return kEngFailed;
    tosnucShowPatternText(words, address, def);
    if (!work(m))
        return kEngFailed;
    setFeed(m.feed);
    return 0;
}

} // namespace

long kwTosnucPatternRound(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return runMillPattern(words, address, def, kNoE | kNoP, [](MillParams& m) { return tosnucRoundMill(m, 1.0); });
}

long kwTosnucPatternRound2(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return runMillPattern(words, address, def, kNoE | kNoP, [](MillParams& m) { return tosnucRoundMill(m, -1.0); });
}

long kwTosnucPatternPocket(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return runMillPattern(words, address, def, kNoE, pocketRings);
}

long kwTosnucPatternPocket2(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return runMillPattern(words, address, def, kNoE, pocketStrokes);
}

long kwTosnucPatternFace1(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return runMillPattern(words, address, def, 0, [](MillParams& m) { return faceMill(m, false); });
}

long kwTosnucPatternFace2(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return runMillPattern(words, address, def, kNoE, [](MillParams& m) { return faceMill(m, true); });
}
