// The OSP hole patterns: the readers check the block's words, the walk lays out the points
// in the order the holes are made, and each point not in the OMIT list runs the block's
// modal function (the active hole cycle, else the modal motion) with its in-plane words.
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <numbers>

#include "core/message_list.h"
#include "core/modal_state.h"
#include "cycles/hole_cycles.h"
#include "cycles/osp_patterns.h"
#include "handlers/handler_support.h"
#include "handlers/pos_math.h"
#include "motion/mof_records.h"
#include "ncdata/block_words.h"
#include "ncdata/keyword_dispatch.h"
#include "ncdata/modal_point.h"
#include "ncdata/word_spending.h"
#include "core/engine_status.h"
#include "tx_math.h"

namespace {

// Steps, radii and counts no larger than this in size are treated as zero by the readers and
// refused.
constexpr double kTiny = 1e-10;
// Bounds each segment or grid count, not the whole pattern: a grid multiplies two of them.
constexpr double kMaxCount = 65535.0;
constexpr size_t kMaxSegments = 10;
constexpr wchar_t kAxisLetters[3] = {L'X', L'Y', L'Z'};
constexpr wchar_t kIncrementalLetters[3] = {L'U', L'V', L'W'};

struct PlaneAxes {
    int index[3]; // X 0, Y 1, Z 2: first, second, third axis
};

// The order is cyclic, so the third axis is always the one normal to the plane: ZX gives Z, X,
// then Y. A plane code other than ZX or YZ is taken as XY.
PlaneAxes planeAxes()
{
    switch (ncModal().planeCode) {
    case kPlaneZX: return {{2, 0, 1}};
    case kPlaneYZ: return {{1, 2, 0}};
    default: return {{0, 1, 2}};
    }
}

// Gives the head of the letter's chain of words, which may be marked absent. Repeated words of one
// letter are reached through next.
const BlockWord& written(wchar_t letter) { return ncBlockWordsAsRead().at(letter); }
bool given(wchar_t letter) { return written(letter).present != 0; }
// Lengths go through the scaling. Angles, counts and point numbers must not, so they use the raw
// value below.
double length(const BlockWord& w) { return ncScaledValue(w); }
double length(wchar_t letter) { return length(written(letter)); }
// An angle in degrees, a count or a point number: written with or without a decimal point, the number itself.
double count(const BlockWord& w) { return w.value; }
double count(wchar_t letter) { return count(written(letter)); }

double angle(wchar_t letter) { return written(letter).value; }

// A segment of LAA or ARC: its step (I or Q) and the first K after it before the next step.
struct Segment {
    double step = 0.0;
    // Stays 1 when no K follows the step.
    double count = 1.0;
};

// The segments in block order; false when there are more than kMaxSegments.
bool readSegments(wchar_t stepLetter, std::vector<Segment>& segments)
{
    // The words are collected per letter, so their order in the block has to be rebuilt from the
    // order field before a K can be matched to its step.
    std::vector<std::pair<int32_t, const BlockWord*>> steps, counts;
    for (const BlockWord* w = &written(stepLetter); w; w = w->next)
        if (w->present)
            steps.emplace_back(w->order, w);
    for (const BlockWord* w = &written(L'K'); w; w = w->next)
        if (w->present)
            counts.emplace_back(w->order, w);
    std::sort(steps.begin(), steps.end());
    std::sort(counts.begin(), counts.end());
    if (steps.size() > kMaxSegments)
        return false;
    for (size_t s = 0; s < steps.size(); ++s) {
        const BlockWord& step = *steps[s].second;
        Segment segment{stepLetter == L'Q' ? count(step) : length(step), 1.0};
        // A K belongs to a step only if it lies before the next one; the last step takes any K up
        // to the end. I10 K3 I5 gives segments (10, 3) and (5, 1).
        const int32_t next = s + 1 < steps.size() ? steps[s + 1].first : INT32_MAX;
        for (const auto& [order, w] : counts)
            if (order > steps[s].first && order < next) {
                // The fraction is dropped here, so K3.9 makes 3 holes and K0.5 becomes 0, which
                // badSegment refuses. Further K words before the next step are ignored.
                segment.count = std::trunc(count(*w));
                break;
            }
        segments.push_back(segment);
    }
    return true;
}

// Written as a negated comparison so that a NaN is refused too.
bool badCount(double n) { return !(n > 0.0) || n > kMaxCount; }

// One bad segment refuses the whole pattern. A negative step is allowed and runs the other way.
bool badSegment(const std::vector<Segment>& segments)
{
    return std::any_of(segments.begin(), segments.end(),
                       [](const Segment& s) { return std::fabs(s.step) <= kTiny || badCount(s.count); });
}

// Shared by the readers, the count and the walks. A reader fills only the fields its own pattern
// uses and the rest keep values from an earlier block, so a walk must follow the reader of the
// same code.
struct PatternParams {
    OspStartRecord start;
    // The same start as a full X, Y, Z point, used for the rapid move, while start holds it in
    // plane order.
    txpos startPoint{0, 0, 0};
    bool moves = false;
    double angle = 0.0, radius = 0.0;
    // In a grid or square i and j are the pitches, k and p the whole counts along the first and
    // second axis, q and r the stagger of a doubled grid. In a circle k is the hole count with its
    // sign.
    double i = 0.0, j = 0.0, k = 0.0, p = 0.0, q = 0.0, r = 0.0;
    std::vector<Segment> segments;
};

PatternParams& params()
{
    static PatternParams p;
    return p;
}

// What an ARC or BHC block without I (and BHC without K) takes from the previous one.
struct Remembered {
    double arcRadius = 0.0, circleRadius = 0.0, circleCount = 0.0;
};
Remembered& remembered()
{
    static Remembered r;
    return r;
}

// The false turns into the 0 that the int readers return on error.
bool fail(long code)
{
    ospReportSpecial(code);
    return false;
}

bool readStart()
{
    PatternParams& p = params();
    return ospPatternStartPoint(nullptr, &p.startPoint, &p.start, &p.moves);
}

int ospReadLineParams()
{
    PatternParams& p = params();
    // readSegments appends and the parameters outlive the block, so old segments would otherwise
    // be drilled again.
    p.segments.clear();
    if (!readStart())
        return 0;
    // More than ten segments give the same message as a missing word.
    if (!given(L'J') || !given(L'I') || !readSegments(L'I', p.segments))
        return fail(kMsgOspPatternWord);
    p.angle = angle(L'J');
    if (badSegment(p.segments))
        return fail(kMsgPatternValues);
    return 1;
}

bool badRadius(double radius) { return radius < 0.0 || std::fabs(radius) <= kTiny; }

int ospReadArcParams()
{
    PatternParams& p = params();
    p.segments.clear();
    if (!readStart())
        return 0;
    if (!given(L'J') || !given(L'Q') || !readSegments(L'Q', p.segments))
        return fail(kMsgOspPatternWord);
    p.angle = angle(L'J');
    p.radius = given(L'I') ? length(L'I') : remembered().arcRadius;
    if (badRadius(p.radius))
        return fail(kMsgPatternValues);
    if (badSegment(p.segments))
        return fail(kMsgPatternValues);
    // Stored only after every check, so a refused block leaves the remembered radius alone.
    remembered().arcRadius = p.radius;
    return 1;
}

int ospReadGridParams()
{
    PatternParams& p = params();
    if (!readStart())
        return 0;
    if (!given(L'I') || !given(L'J') || !given(L'K') || !given(L'P'))
        return fail(kMsgOspPatternWord);
    p.i = length(L'I');
    p.j = length(L'J');
    p.k = std::trunc(count(L'K'));
    p.p = std::trunc(written(L'P').value);
    // Without Q or R the stagger is half a pitch: I20 J10 gives 10 and 5. Plain grids and squares
    // never use it.
    p.q = given(L'Q') ? length(L'Q') : p.i / 2.0;
    p.r = given(L'R') ? length(L'R') : p.j / 2.0;
    // a negative count lays out nothing, as the walks below run from 0 up to it
    for (double n : {p.k, p.p})
        if (std::fabs(n) <= kTiny || n > kMaxCount)
            return fail(kMsgPatternValues);
    return 1;
}

int ospReadCircleParams()
{
    PatternParams& p = params();
    if (!readStart())
        return 0;
    if (!given(L'J'))
        return fail(kMsgOspPatternWord);
    p.angle = angle(L'J');
    p.radius = given(L'I') ? length(L'I') : remembered().circleRadius;
    // The sign is kept, also in the remembered count, because walkCircle takes the direction from
    // it.
    p.k = given(L'K') ? std::trunc(count(L'K')) : remembered().circleCount;
    if (badRadius(p.radius) || std::fabs(p.k) <= kTiny || std::fabs(p.k) > kMaxCount)
        return fail(kMsgPatternValues);
    remembered().circleRadius = p.radius;
    remembered().circleCount = p.k;
    return 1;
}

// The default serves the grids and squares. Callers must sort out OMIT, RESTART and the milling
// codes first, or they would be read as a grid.
int readParams(int32_t code)
{
    switch (code) {
    case kOspLaa: return ospReadLineParams();
    case kOspArc: return ospReadArcParams();
    case kOspBoltHoleCircle: return ospReadCircleParams();
    default: return ospReadGridParams();
    }
}

using PointSink = std::function<bool(double, double)>; // false stops the walk

double radians(double degrees) { return degrees * kPi / 180.0; }

// The walks call sink with each point (absolute first and second coordinates) in turn.
void walkLine(const PatternParams& p, double c1, double c2, const PointSink& sink)
{
    const double a = radians(p.angle);
    // The distance runs on across segments and is raised before each point, so the start itself
    // gets no hole: I10 K2 I5 gives 10, 20, 25.
    double t = 0.0;
    for (const Segment& s : p.segments)
        for (double n = 0; n < s.count; n += 1.0) {
            t += s.step;
            if (!sink(c1 + t * std::cos(a), c2 + t * std::sin(a)))
                return;
        }
}

void walkArc(const PatternParams& p, double c1, double c2, const PointSink& sink)
{
    double angle = p.angle;
    // The start point is the centre and the first hole lies at J itself, using up one count of the
    // first segment. J0 Q30 K3 Q10 K2 gives 0, 30, 60, 70, 80 degrees.
    bool first = true;
    for (const Segment& s : p.segments)
        for (double n = 0; n < s.count; n += 1.0) {
            if (!first) {
                angle += s.step;
                // Takes off one turn towards zero, so 370 becomes 10 and -370 becomes -10.
                if (std::fabs(angle) > 360.0)
                    angle -= std::copysign(360.0, angle);
            }
            first = false;
            if (!sink(c1 + p.radius * std::cos(radians(angle)), c2 + p.radius * std::sin(radians(angle))))
                return;
        }
}

void walkCircle(const PatternParams& p, double c1, double c2, const PointSink& sink)
{
    const double holes = std::fabs(p.k);
    // A negative count mirrors the circle about the first axis: J30 K4 gives 30, 120, 210, 300 and
    // J30 K-4 gives -30, -120, -210, -300.
    const double start = p.k < 0 ? -p.angle : p.angle;
    const double step = 360.0 / p.k;
    for (double n = 0; n < holes; n += 1.0) {
        const double a = radians(start + n * step);
        if (!sink(c1 + p.radius * std::cos(a), c2 + p.radius * std::sin(a)))
            return;
    }
}

// Rows along the first axis (zigzag), or with byColumns along the second; a doubled grid
// adds a staggered row (column) after each, offset by (Q, R).
void walkGrid(const PatternParams& p, double c1, double c2, bool byColumns, bool doubled, const PointSink& sink)
{
    // The counts are spaces, not points, hence the <= in both loops: K3 P2 lays out 3 rows of 4
    // points, 11 holes without the start.
    const double outer = byColumns ? p.k : p.p, inner = byColumns ? p.p : p.k;
    const double lines = doubled ? 2.0 * outer + 1.0 : outer;
    for (double r = 0; r <= lines; r += 1.0)
        for (double c = 0; c <= inner; c += 1.0) {
            const bool odd = std::fmod(r, 2.0) != 0.0;
            const double line = doubled ? std::floor(r / 2.0) : r;
            // Odd lines run backwards, so the tool goes on from the end it has just reached.
            const double along = odd ? inner - c : c;
            double a = 0.0, b = 0.0;
            if (byColumns) {
                a = c1 + line * p.i + (doubled && odd ? p.q : 0.0);
                b = c2 + along * p.j + (doubled && odd ? p.r : 0.0);
            } else {
                a = c1 + along * p.i + (doubled && odd ? p.q : 0.0);
                b = c2 + line * p.j + (doubled && odd ? p.r : 0.0);
            }
            if (r == 0 && c == 0)
                continue; // the start point is not a point of the pattern
            if (!sink(a, b))
                return;
        }
}

// Goes round the rectangle from its corner at the start. The last leg is one step short, as its
// final point would be the start again: K3 P2 gives 3 + 2 + 3 + 1 = 9 holes.
void walkSquare(const PatternParams& p, double c1, double c2, bool secondFirst, const PointSink& sink)
{
    struct Leg {
        double n, da, db;
    };
    const double k = p.k, w = p.p;
    const std::vector<Leg> order = secondFirst
                                 ? std::vector<Leg>{{w, 0, p.j}, {k, p.i, 0}, {w, 0, -p.j}, {k - 1, -p.i, 0}}
                                 : std::vector<Leg>{{k, p.i, 0}, {w, 0, p.j}, {k, -p.i, 0}, {w - 1, 0, -p.j}};
    double a = c1, b = c2;
    for (const Leg& leg : order)
        for (double n = 0; n < leg.n; n += 1.0) {
            a += leg.da;
            b += leg.db;
            if (!sink(a, b))
                return;
        }
}

void walkPattern(int32_t code, const PatternParams& p, const PointSink& sink)
{
    const double c1 = p.start.values[0], c2 = p.start.values[1];
    switch (code) {
    case kOspLaa: walkLine(p, c1, c2, sink); break;
    case kOspArc: walkArc(p, c1, c2, sink); break;
    case kOspBoltHoleCircle: walkCircle(p, c1, c2, sink); break;
    case kOspGridX: walkGrid(p, c1, c2, false, false, sink); break;
    case kOspGridY: walkGrid(p, c1, c2, true, false, sink); break;
    case kOspDoubleGridX: walkGrid(p, c1, c2, false, true, sink); break;
    case kOspDoubleGridY: walkGrid(p, c1, c2, true, true, sink); break;
    case kOspSquareX: walkSquare(p, c1, c2, false, sink); break;
    default: walkSquare(p, c1, c2, true, sink); break;
    }
}

// Numbers are counted from 1 in walking order, and omitted points keep theirs, so leaving one out
// does not renumber the rest.
bool isOmitted(int32_t number)
{
    const std::vector<int32_t>& list = ospSpecialCycleWords().omitted;
    return std::find(list.begin(), list.end(), number) != list.end();
}

// Runs the modal function at the point with its two in-plane words, absolute whatever the
// program's mode; false when it failed (and said why).
bool runAt(const PatternParams& p, double a, double b)
{
    return ncRunModalFunctionAt({{p.start.letters[0], p.start.letters[1]}, {a, b}, true, {}, false}) >= 0;
}

void runPattern(int32_t code)
{
    if (!readParams(code))
        return;
    const PatternParams& p = params();
    OspSpecialCycleState& s = ospSpecialCycleWords();
    ncSpendBlock(); // the pattern's words are its own: the moves read only the points
    // The rapid to the start belongs to the whole pattern: when points run one per call, only the
    // first call makes it.
    if ((s.passIndex < 0 || s.passIndex == 1) && p.moves)
        cycPutMove(p.startPoint, kMotionTypeRapid, kLineKindRapid);
    int32_t number = 0;
    walkPattern(code, p, [&](double a, double b) {
        ++number;
        // Each call walks the pattern again from point 1 and passes over everything before the
        // wanted number. An index beyond the last point runs nothing.
        if (s.passIndex >= 0 && s.passIndex != number)
            return true;
        if (isOmitted(number)) {
            // With point 3 omitted and passIndex 3, the index becomes 4 and the same walk goes on
            // to run point 4, so the call is not wasted.
            if (s.passIndex >= 0)
                ++s.passIndex; // the next point runs in its place
            return true;
        }
        if (!runAt(p, a, b)) {
            s.passIndex = -1; // a failed hole ends the pattern, also one run point by point
            return false;
        }
        if (s.passIndex < 0)
            return true;
        // Leaves the number for the next call, and the false below ends the walk after this one
        // hole.
        ++s.passIndex;
        return false;
    });
    ncBlockConsumed() = 1;
}

// Adds to the list, so several OMIT blocks before a pattern build up together.
void appendOmitted()
{
    std::vector<int32_t>& list = ospSpecialCycleWords().omitted;
    for (const BlockWord* w = &written(L'R'); w; w = w->next) {
        if (!w->present)
            continue;
        if (list.size() == kOspMaxOmitted) {
            ospReportSpecial(kMsgOspPatternWord); // a point the program means to leave out would be drilled
            return;
        }
        list.push_back(static_cast<int32_t>(std::trunc(count(*w))));
    }
}

} // namespace

OspSpecialCycleState& ospSpecialCycleWords()
{
    static OspSpecialCycleState s;
    return s;
}

// Also forgets the remembered radii and count, so the next ARC or BHC has to give them again.
void ospResetSpecialCycle()
{
    ospSpecialCycleWords() = OspSpecialCycleState{};
    remembered() = Remembered{};
}

void ospReportSpecial(long code)
{
    // In a run that does not report only the message is dropped; callers still see the failure.
    if (cycReportsInThisRun())
        msgReport(code, 0, msgLocation(kFnOspSpecialCycles, 0), 0);
}

bool ospPatternStartPoint(double* level, txpos* point, OspStartRecord* start, bool* moves)
{
    const PlaneAxes plane = planeAxes();
    const ModalState& m = ncModal();
    const bool incremental = m.incrementalMode == 1;
    *moves = false;
    for (int n = 0; n < 3; ++n) {
        const int axis = plane.index[n];
        const wchar_t absolute = kAxisLetters[axis], relative = kIncrementalLetters[axis];
        // An axis given both ways is refused, also the third one.
        if (given(absolute) && given(relative)) {
            ospReportSpecial(kMsgOspPatternWord);
            return false;
        }
        const double current = posAt(m.programPos, axis);
        // Set even when the block has no word for the axis, because runAt writes its points with
        // these letters.
        start->letters[n] = absolute;
        if (given(absolute)) {
            // In incremental mode X10 at position 50 starts the pattern at 60. U, V and W count
            // from the current position in either mode.
            start->values[n] = length(absolute) + (incremental ? current : 0.0);
            if (n == 2 && level && incremental)
                *level += current; // the level is written as the third axis word is
        } else if (given(relative)) {
            start->values[n] = current + length(relative);
        } else {
            start->values[n] = current;
        }
        // A third-axis word alone does not ask for a move to the start.
        if (n < 2)
            *moves = *moves || given(absolute) || given(relative);
    }
    *point = m.programPos;
    // The third axis keeps its current position, so the rapid to the start stays in the plane.
    posAt(*point, plane.index[0]) = start->values[0];
    posAt(*point, plane.index[1]) = start->values[1];
    return true;
}

// Has to agree with the walks: a change to how one lays out its points needs the same change here.
// Omitted points are still counted, as runPattern skips them itself.
int ospCountSpecialCyclePasses()
{
    const int32_t code = ospSpecialCycleWords().code;
    if (code == 0) {
        ospSpecialCycleWords().omitted.clear();
        return 1;
    }
    if (code == kOspOmit)
        return 0;
    if (code == kOspRestart)
        return 1;
    if (code >= kOspFaceMillRough)
        return kEngFailed;
    if (!readParams(code))
        return 0;
    const PatternParams& p = params();
    double n = 0.0;
    switch (code) {
    case kOspLaa:
    case kOspArc:
        for (const Segment& s : p.segments)
            n += s.count;
        break;
    case kOspBoltHoleCircle: n = std::fabs(p.k); break;
    case kOspGridX:
    // All crossings less the start point: K3 P2 gives 3 * 4 - 1 = 11, and a doubled grid 2 * 3 * 4
    // - 1 = 23.
    case kOspGridY: n = (p.p + 1) * (p.k + 1) - 1; break;
    case kOspDoubleGridX:
    case kOspDoubleGridY: n = 2 * (p.p + 1) * (p.k + 1) - 1; break;
    default: n = 2 * (p.p + p.k) - 1; break;
    }
    // Two counts of 65535 in a doubled grid make about 8.6e9 points, more than an int holds, so
    // the sum is kept in a double and capped.
    return static_cast<int>(std::min(n, static_cast<double>(INT32_MAX)));
}

int ospRunSpecialCycle(const BlockWords&)
{
    OspSpecialCycleState& s = ospSpecialCycleWords();
    const int32_t code = s.code;
    if (code == 0) {
        // A block without a special code drops the omissions, so they last only until the next
        // such block. RESTART keeps them.
        s.omitted.clear();
        return 1;
    }
    if (code == kOspOmit) {
        appendOmitted();
        return 1;
    }
    if (code == kOspRestart)
        return 1;
    ModalState& m = ncModal();
    if (m.radiusCompMode != kRadiusCompCancelled) {
        ospReportSpecial(kMsgOspPatternCompensation);
        return 0;
    }
    // A point carries just its two end coordinates, with no centre or radius an arc could use.
    if (m.motionCode == kMoveClw || m.motionCode == kMoveCcw) {
        ospReportSpecial(kMsgOspPatternArcMode);
        return 0;
    }
    ncBlockConsumed() = 1;
    // Milling cycles have no numbered points and run in one go, which also clears the OMIT list
    // below.
    if (code >= kOspFaceMillRough)
        s.passIndex = -1;
    if (code >= kOspFaceMillRough)
        ospRunMillingCycle(code);
    else
        runPattern(code);
    // While points run one per call the list must survive, since each call checks it again. It
    // goes after a run of all points or a failed hole.
    if (s.passIndex < 0)
        s.omitted.clear();
    return 1;
}
