// The choice between the two solutions of two rotary axes: the second solution of each
// angle, the moves from where the axes stand, and the block's direction rule.
#include <cmath>
#include <cstdlib>
#include <limits>

#include "kinematics/kin_axis_values.h"
#include "kinematics/kin_rotary_axis.h"
#include "mchdef/mch_definition.h"

namespace {

constexpr double kTie = 1e-10;
constexpr int32_t kVariantA = 85; // 'U', 'V', 'W': A, B, C with the reversed second solution
constexpr int kFirst = 1, kSecond = 0;

int32_t plainCode(int32_t code) { return code >= kVariantA ? code - kVariantA + kAxisCodeRotA : code; }
bool isC(int32_t code) { return plainCode(code) == kAxisCodeRotC; }

// x moved once by a whole turn into [low, low + 360]; a value further out (an extreme
// direction factor) by as many turns as it takes.
double intoTurnOnce(double x, double low)
{
    const double moved = x < low ? x + 360.0 : x > low + 360.0 ? x - 360.0 : x;
    return moved >= low && moved <= low + 360.0 ? moved : normaliseAngle(x, low);
}

int shortest(const KinRotaryCandidates& r1, const KinRotaryCandidates& r2);

constexpr int32_t kNoTableAxis = -1;

// The axis-table index of rotary axis 0-2 (A, B, C) of the current type.
int32_t tableIndexOf(int axis)
{
    const KinEngineValues& e = kinEngine();
    const int32_t indexes[3] = {e.kinAxisIndexA, e.kinAxisIndexB, e.kinAxisIndexC};
    return axis >= 0 && axis < 3 ? indexes[axis] : kNoTableAxis;
}

// The axis's stroke limits (none set: the whole line) and where it stands, while the model
// link holds.
void takeStrokeLimits(KinRotaryCandidates& r, int axis)
{
    const KinStrokeLinkSource source = kinStrokeLinkSource();
    const int32_t index = tableIndexOf(axis);
    if (!source || index < 0 || index >= kMchAxisCount || !source(index, &r.offset, &r.tolerance))
        return;
    const AxisRecord& a = mchDef().axes.axisRecords[index + 1];
    r.limited = true;
    r.lower = a.limitSet ? a.limitMin : -std::numeric_limits<double>::max();
    r.upper = a.limitSet ? a.limitMax : std::numeric_limits<double>::max();
}

KinRotaryCandidates fromAngles(int axis, double c1, double c2)
{
    KinRotaryCandidates r;
    r.current = axis >= 0 && axis < 3 ? kinRotaryState().lastMachine[axis] : 0.0;
    r.angle = {intoTurnOnce(c1, 0.0), intoTurnOnce(c2, 0.0)};
    for (int k = 0; k < 2; ++k)
        r.move[k] = intoTurnOnce(r.angle[k] - r.current, -180.0);
    takeStrokeLimits(r, axis);
    return r;
}

bool outside(const KinRotaryCandidates& r, double position)
{
    return r.lower - position >= r.tolerance || position - r.upper >= r.tolerance;
}

// A move whose position falls outside the limits turns the other way round; false when a
// candidate stays outside even so.
bool keepWithinLimits(KinRotaryCandidates& r, int k)
{
    r.position[k] = r.offset + r.move[k];
    if (outside(r, r.position[k])) {
        const double turn = r.move[k] > 0.0 ? -360.0 : 360.0;
        r.move[k] += turn;
        r.position[k] += turn;
    }
    return !outside(r, r.position[k]);
}

// The plus (3) and minus (4) rules under the limits compare the positions the moves reach,
// which become the candidates of the pick.
int directionWithinLimits(KinRotaryCandidates& r1, KinRotaryCandidates& r2, const KinRotaryCandidates& decides,
                          bool plus)
{
    const double p1 = decides.position[0], p2 = decides.position[1];
    const bool second = plus ? p2 > p1 && std::fabs(p2 - 360.0) > kTie : p2 < p1;
    const int k = second ? 1 : 0;
    for (KinRotaryCandidates* r : {&r1, &r2})
        if (r->limited)
            r->angle[k] = r->position[k];
    return second ? kSecond : kFirst;
}

int prefer(KinRotaryCandidates& r1, KinRotaryCandidates& r2, bool crFirst)
{
    const bool limited = r1.limited || r2.limited;
    if (limited) { // the link holds for the machine; an axis of the type the table lacks has no limits
        bool within[2] = {true, true};
        for (KinRotaryCandidates* r : {&r1, &r2})
            for (int k = 0; k < 2; ++k)
                if (r->limited && !keepWithinLimits(*r, k))
                    within[k] = false;
        if (!within[0])
            return kSecond;
        if (!within[1])
            return kFirst;
    }
    const KinRotaryCandidates& decides = crFirst ? r1 : r2;
    switch (kinEngine().directionMode) {
    case 1: return r1.angle[0] > 180.0000000001 ? kSecond : kFirst;
    case 2: return r1.angle[0] < 179.9999999999 ? kSecond : kFirst;
    case 3:
        if (decides.limited)
            return directionWithinLimits(r1, r2, decides, true);
        return decides.angle[1] > decides.angle[0] && std::fabs(decides.angle[1] - 360.0) > kTie ? kSecond : kFirst;
    case 4:
        if (decides.limited)
            return directionWithinLimits(r1, r2, decides, false);
        return decides.angle[0] > decides.angle[1] ? kSecond : kFirst;
    default: return shortest(r1, r2);
    }
}

int shortest(const KinRotaryCandidates& r1, const KinRotaryCandidates& r2)
{
    for (const KinRotaryCandidates* r : {&r1, &r2})
        if (std::fabs(std::fabs(r->move[0]) - std::fabs(r->move[1])) >= kTie)
            return std::fabs(r->move[0]) <= std::fabs(r->move[1]) ? kFirst : kSecond;
    for (const KinRotaryCandidates* r : {&r1, &r2}) {
        const double w1 = wrap180(r->current + r->move[0]), w2 = wrap180(r->current + r->move[1]);
        if (std::fabs(w1 - w2) >= kTie)
            return w2 < w1 ? kSecond : kFirst;
    }
    return r1.move[1] < 0.0 ? kSecond : kFirst;
}

// Second solutions (H of D, F of E) for the axis codes.
void secondSolutions(int32_t firstCode, int32_t secondCode, double d, double e, double* h, double* f)
{
    const bool oneIsC = isC(firstCode) || isC(secondCode);
    auto mirrored = [oneIsC](double x) { return oneIsC ? 360.0 - x : (x > 180.0 ? 360.0 - (x - 180.0) : 180.0 - x); };
    auto halfTurn = [](double x) { return x > 180.0 ? x - 180.0 : x + 180.0; };
    if (secondCode >= kVariantA) {
        *h = mirrored(d);
        *f = halfTurn(e);
    } else {
        *h = halfTurn(d);
        *f = mirrored(e);
    }
}

KinRotaryCandidates candidates(int32_t code, double c1, double c2, double shift)
{
    return fromAngles(plainCode(code) - kAxisCodeRotA, c1 + shift, c2 + shift);
}

// Both candidates of an axis lowered by its offset, a negative one back into the turn.
void lower(double* c1, double* c2, double offset)
{
    for (double* c : {c1, c2})
        if ((*c -= offset) < 0.0)
            *c += 360.0;
}

double shiftOf(int32_t code, bool useTriples)
{
    const int axis = plainCode(code) - kAxisCodeRotA;
    if (!useTriples || axis < 0 || axis > 2)
        return 0.0;
    const KinPathRecord& r = kinCurrentRecord();
    return r.rotaryTriple2[axis] - r.rotaryTriple1[axis];
}

} // namespace

double wrap180(double x) { return std::fabs(normaliseAngle(x, -180.0)); }

KinStrokeLinkSource& kinStrokeLinkSource()
{
    static KinStrokeLinkSource source = nullptr;
    return source;
}

int kinPreferSolution(const KinRotaryCandidates& r1, const KinRotaryCandidates& r2, bool crFirst)
{
    KinRotaryCandidates first = r1, second = r2;
    return prefer(first, second, crFirst);
}

void kinRotarySolutionStep(int32_t firstCode, int32_t secondCode, bool flag, int32_t crCode, bool useTriples,
                           double* angle1, double* angle2, KinSolutionOffsets offsets)
{
    double d = *angle1, e = *angle2, h = 0.0, f = 0.0;
    secondSolutions(firstCode, secondCode, d, e, &h, &f);
    lower(&d, &h, offsets.first);
    lower(&e, &f, offsets.second);
    const double shift1 = shiftOf(firstCode, useTriples), shift2 = shiftOf(secondCode, useTriples);
    KinRotaryCandidates r1 = candidates(firstCode, d, h, shift1);
    KinRotaryCandidates r2 = candidates(secondCode, e, f, shift2);
    const int pick = prefer(r1, r2, crCode != 0) == kFirst ? 0 : 1;
    *angle1 = (flag ? r1.move[pick] : r1.angle[pick]) - shift1;
    *angle2 = (flag ? r2.move[pick] : r2.angle[pick]) - shift2;
}

void kinRotarySolutionStepShort(double* angle1, double* angle2, int32_t firstCode, int32_t secondCode, long command,
                                KinSolutionOffsets offsets)
{
    KinEngineValues& e = kinEngine();
    int32_t crCode = 0;
    const int32_t axis = e.crDirectionAxis - 1;
    if (axis >= 0 && axis < 15) {
        const int32_t reference = mchDef().axes.axisRecords[axis + 1].reference;
        crCode = reference == kRefA || reference == kRefB ? reference : kRefC;
        e.directionMode = command == KIN_CMD_SOLVE_PLUS ? 3 : 4;
    }
    kinRotarySolutionStep(firstCode, secondCode, true, crCode, true, angle1, angle2, offsets);
}

KinRotaryCandidates kinFillCandidate(int32_t code, double angle1, double angle2)
{
    const int axis = std::abs(code) - kAxisCodeRotA;
    const double degrees = (code < 0 ? -1.0 : 1.0) / kDegToRad * (axis >= 0 && axis < 3 ? kinParams()[3 + axis] : 1.0);
    return fromAngles(axis, angle1 * degrees, angle2 * degrees);
}

void kinChooseRotarySolution(const KinRotaryCandidates& first, const KinRotaryCandidates& second, int32_t firstIndex,
                             long command, bool flag, double* firstOut, double* secondOut)
{
    KinEngineValues& e = kinEngine();
    const bool shortForm = command == KIN_CMD_SOLVE_PLUS || command == KIN_CMD_SOLVE_MINUS;
    if (shortForm)
        e.directionMode = command == KIN_CMD_SOLVE_PLUS ? 3 : 4;
    const bool crFirst = shortForm && e.crDirectionAxis == firstIndex + 1;
    KinRotaryCandidates r1 = first, r2 = second;
    const int pick = prefer(r1, r2, crFirst) == kFirst ? 0 : 1;
    const bool moves = shortForm || flag;
    *firstOut = moves ? r1.move[pick] : r1.angle[pick];
    *secondOut = moves ? r2.move[pick] : r2.angle[pick];
}
