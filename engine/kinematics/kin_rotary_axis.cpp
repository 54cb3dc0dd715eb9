// Rotary-axis objects and the angle calculator: closed forms for the plain axes, and a
// numerical solve for any axis directions in general mode.
#include "kinematics/kin_rotary_axis.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/run_options.h"
#include "mchdef/mch_definition.h"
#include "sl_angle.h"
#include "sl_vec.h"
#include "tx_math.h"

namespace {

// Of the temporary environment settings: the rotary-axis tolerance and the numeric solve.
constexpr int kAxisToleranceSetting = 1;
// Counted from one; the constructor of the calculator subtracts one to index the switches.
constexpr int kSwitchGeneralSolve = 11;
constexpr double kTiny = 1e-10;
constexpr double kSlotTiny = 1e-7;     // components the angle between vectors ignores
// Compared with 1 - |cos| for parallel axes, it allows about 0.008 degrees between them. It is
// also the slack for components along an axis.
constexpr double kParallel = 1e-8;
constexpr double kGeneralReach = 1e-5; // how near the turned reference must come to the target
constexpr double kRangeDegrees = 180.0;

// Rounding can push a cosine or sine just past 1, where acos and asin would return NaN.
double clampUnit(double v) { return std::clamp(v, -1.0, 1.0); }

// The unit vector of a; false for a vector too short to have a direction.
bool unit(const txpos& a, txpos* out)
{
    const double squared = slvec::Dot(a, a);
    // A vector that is already unit passes through unchanged, which keeps exact directions such as
    // (0, 0, 1) free of rounding.
    if (std::fabs(squared - 1.0) <= kTiny) {
        *out = a;
        return true;
    }
    // The negated comparison also rejects NaN. On failure out is left untouched.
    if (!(squared > kTiny * kTiny) || !std::isfinite(squared))
        return false;
    *out = slvec::Scale(a, 1.0 / std::sqrt(squared));
    return true;
}

// v turned by t (radians, right-handed) about the unit axis n.
txpos turned(const txpos& v, double t, const txpos& n)
{
    // Rodrigues' formula, which holds only for a unit n. Turning (0, 0, 1) by 90 degrees about X
    // gives (0, -1, 0).
    const double c = std::cos(t), s = std::sin(t);
    return slvec::Add(slvec::Add(slvec::Scale(v, c), slvec::Scale(slvec::Cross(n, v), s)), slvec::Scale(n, slvec::Dot(n, v) * (1.0 - c)));
}

txpos perpendicularPart(const txpos& v, const txpos& n) { return slvec::Sub(v, slvec::Scale(n, slvec::Dot(n, v))); }

// The signed angle about n from u to w, 0 when neither has a part across n.
double signedAngle(const txpos& n, const txpos& u, const txpos& w)
{
    txpos a, b;
    // One vector lying along n is enough for the 0, so callers must check that the turn really
    // reaches the target.
    if (!unit(perpendicularPart(u, n), &a) || !unit(perpendicularPart(w, n), &b))
        return 0.0;
    return std::atan2(slvec::Dot(slvec::Cross(a, b), n), clampUnit(slvec::Dot(a, b)));
}

bool withinRange(double radians)
{
    const double degrees = radians * kRadToDeg;
    // Both ends count as inside, so -180 and 180 can both come through as separate angles.
    return degrees >= -kRangeDegrees - kTiny && degrees <= kRangeDegrees + kTiny;
}

// The one-axis general solve about n from d to t.
bool generalOne(const txpos& n, const txpos& d, const txpos& t, double* angle)
{
    // A turn about n cannot change the component along n, so d and t must already agree there.
    if (std::fabs(slvec::Dot(n, d) - slvec::Dot(n, t)) > kParallel)
        return false;
    // A vector on the axis stays on it: either both lie there, and the angle is 0, or there is no
    // solution.
    const bool dShort = slvec::Length(perpendicularPart(d, n)) < kTiny, tShort = slvec::Length(perpendicularPart(t, n)) < kTiny;
    if (dShort != tShort)
        return false;
    const double theta = signedAngle(n, d, t);
    if (!withinRange(theta) || slvec::Length(slvec::Sub(turned(d, theta, n), t)) > kGeneralReach)
        return false;
    *angle = theta;
    return true;
}

double wrapHalfTurn(double degrees)
{
    // The result lies in [-180, 180): 190 becomes -170, and 180 becomes -180, so sameSolution sees
    // both ends as one turn.
    double w = std::fmod(degrees + 180.0, 360.0);
    if (w < 0.0)
        w += 360.0;
    return w - 180.0;
}

struct GeneralSolution {
    double first, second, distance;
};

bool sameSolution(const GeneralSolution& a, const GeneralSolution& b)
{
    return std::fabs(wrapHalfTurn(a.first * kRadToDeg) - wrapHalfTurn(b.first * kRadToDeg)) < kSlotTiny &&
        std::fabs(wrapHalfTurn(a.second * kRadToDeg) - wrapHalfTurn(b.second * kRadToDeg)) < kSlotTiny &&
        std::fabs(a.distance - b.distance) < 1e-9;
}

// The first angles θ of A·cos θ + B·sin θ = C within the range; their count.
int firstAngles(const txpos& n, const txpos& m, const txpos& d, const txpos& t, double* out)
{
    // The second turn, about m, keeps the component along m, so the first must already bring d·m
    // to t·m. Putting the turn formula into that condition gives these three coefficients.
    const double a = slvec::Dot(d, m) - slvec::Dot(n, m) * slvec::Dot(n, d);
    const double b = slvec::Dot(slvec::Cross(n, d), m);
    const double c = slvec::Dot(t, m) - slvec::Dot(n, m) * slvec::Dot(n, d);
    const double rho = std::hypot(a, b);
    // The first turn has no effect on the component along m, so either 0 serves or nothing does.
    if (rho < kTiny) {
        out[0] = 0.0;
        return std::fabs(c) <= kParallel ? 1 : 0;
    }
    if (std::fabs(c / rho) - 1.0 > kParallel)
        return 0;
    // The equation becomes rho·cos(θ - phi) = c. With n = X, m = Y, d = Z and a target Y of 0.5,
    // phi is -90 and psi 60, giving -30 and -150 degrees.
    const double phi = std::atan2(b, a), psi = std::acos(clampUnit(c / rho));
    int count = 0;
    for (double base : {phi + psi, phi - psi})
        for (int k = -2; k <= 2; ++k) {
            // phi ± psi can lie outside the range, so whole turns are added to bring it back in.
            // When psi is 0 both bases coincide, and the check below keeps one.
            const double theta = base + 2.0 * kPi * k;
            const bool taken = std::any_of(out, out + count, [theta](double x) { return std::fabs(x - theta) < kSlotTiny; });
            if (withinRange(theta) && !taken)
                out[count++] = theta;
        }
    return count;
}

} // namespace

KinSolverSettings& kinSolverSettings()
{
    // One instance serves all callers, so a changed tolerance affects every later canTurn.
    static KinSolverSettings settings;
    return settings;
}

void kinSetRotaryTolerance(double configured)
{
    kinSolverSettings().kinRotaryTolerance = configured > 0.0 ? configured : 1e-6;
}

void CRotateAxis::initialise()
{
    // Needs code, slant and angles set beforehand. A code other than the three axes leaves a zero
    // direction, which the general solve rejects.
    const int axis = code - kRefA;
    direction = {axis == 0 ? 1.0 : 0.0, axis == 1 ? 1.0 : 0.0, axis == 2 ? 1.0 : 0.0};
    tolerance = runOptions().debug.doubles[kAxisToleranceSetting];
    if (!slant)
        return;
    const double a = angles[0] * kDegToRad, b = angles[1] * kDegToRad, g = angles[2] * kDegToRad;
    // The left factor acts first: the axis is tilted about X, then Y, then Z.
    const KinM4 m = kinM4x4Multiply(kinM4x4Multiply(kinM4x4RotX(a), kinM4x4RotY(b)), kinM4x4RotZ(g));
    direction = posMultiM4x4(direction, m);
}

KinM4 CRotateAxis::rotation(double t) const
{
    if (slant)
        return kinM4x4RotAxis(t, direction.x, direction.y, direction.z);
    return code == kRefA ? kinM4x4RotX(t) : code == kRefB ? kinM4x4RotY(t) : kinM4x4RotZ(t);
}

bool CRotateAxis::secondSolution(double a, const CRotateAxis* second, double* out) const
{
    // With C second only the tool's Z matters, and cos(a) = cos(-a), so an unslanted 30 pairs with
    // -30. With A or B second a sine is fixed, so 30 pairs with 150.
    if (!second)
        return false;
    *out = (slant || second->code == kRefC) ? -a : kPi - a;
    return true;
}

bool CRotateAxis::canTurn(const txpos& d, const txpos& v) const
{
    if (slant)
        return false;
    // Turning keeps the component along the axis: for B, a target of (0.6, 0, 0.8) can be reached
    // from (0, 0, 1), but (0, 0.6, 0.8) cannot.
    const double along = code == kRefA ? d.x - v.x : code == kRefB ? d.y - v.y : d.z - v.z;
    return std::fabs(along) < kinSolverSettings().kinRotaryTolerance;
}

bool CRotateAxis::firstAngle(int32_t secondCode, const txpos& v, double* out) const
{
    const txpos& s = direction;
    if (slant && (secondCode == kRefA || secondCode == kRefB)) {
        // The component along the second axis must match the target after the first turn, which
        // leads to a sine of a shifted angle with amplitude r. r vanishes when the slanted axis
        // lies along Z or along the second axis.
        const double k = s.z * (secondCode == kRefA ? s.x : s.y);
        const double r = std::hypot(k, secondCode == kRefA ? s.y : s.x);
        if (r < kTiny)
            return false;
        // For s = (0, 0.707, 0.707), second axis A and v.x = 0.5: k is 0, r 0.707, u 0.707 and w
        // 0, giving -45 degrees.
        const double u = secondCode == kRefA ? (v.x - k) / r : (k - v.y) / r;
        const double w = secondCode == kRefA ? -k / r : k / r;
        if (std::fabs(u) - 1.0 > tolerance || std::fabs(w) - 1.0 > tolerance)
            return false;
        *out = -(std::asin(clampUnit(u)) - std::asin(clampUnit(w)));
        return true;
    }
    if (slant && secondCode == kRefC) {
        const double k2 = s.z * s.z;
        if (1.0 - k2 < kTiny)
            return false;
        // This is the cosine of the turn that gives the tool the target's Z. With the axis at 45
        // degrees k2 is 0.5, so v.z = 0.5 gives -90 degrees and v.z = 0 gives -180; secondSolution
        // supplies the positive twin.
        const double value = (v.z - k2) / (1.0 - k2);
        if (std::fabs(value) - 1.0 > tolerance)
            return false;
        *out = -std::acos(clampUnit(value));
        return true;
    }
    // The hypot keeps the angle within ±90 for the A and B pairs and within 0 to 180 when C is
    // second. Equal codes, or an unslanted C first, have no closed form here.
    if (secondCode == kRefA && code == kRefB)
        *out = std::atan2(v.x, std::hypot(v.y, v.z));
    else if (secondCode == kRefB && code == kRefA)
        *out = std::atan2(-v.y, std::hypot(v.x, v.z));
    else if (secondCode == kRefC && (code == kRefA || code == kRefB))
        *out = std::atan2(std::hypot(v.x, v.y), v.z);
    else
        return false;
    return true;
}

bool CRotateAxis::angleBetween(const txpos& p, const txpos& q, double* out) const
{
    if (slant)
        return false;
    // the two components across the axis, in the order of a right-handed turn about it
    auto across = [this](const txpos& v) {
        // B takes Z before X because a right-handed turn about Y carries Z towards X.
        return code == kRefA ? std::pair{v.y, v.z} : code == kRefB ? std::pair{v.z, v.x} : std::pair{v.x, v.y};
    };
    // The result is a difference of two atan2 values and is not wrapped, so it can exceed half a
    // turn. A p lying on the axis gives 0.
    const auto [p1, p2] = across(p);
    const auto [q1, q2] = across(q);
    *out = (std::fabs(p1) < kSlotTiny && std::fabs(p2) < kSlotTiny) ? 0.0 : std::atan2(q2, q1) - std::atan2(p2, p1);
    return true;
}

// Keeps the axes by pointer, so they must outlive the calculator. The general mode is read once,
// here.
CRotateAngleCalculator::CRotateAngleCalculator(const CRotateAxis* first, const CRotateAxis* second)
    : first_(first), second_(second), general_(runOptions().debug.switches[kSwitchGeneralSolve - 1] != 0)
{
}

void CRotateAngleCalculator::add(double first, double second)
{
    // Pairs beyond the capacity are dropped silently.
    if (count_ < kMaxSolutions)
        solutions_[count_++] = {first, true, second, true};
}

bool CRotateAngleCalculator::solve(const txpos& target)
{
    // Only the count is reset; entries beyond it may be left from an earlier solve.
    count_ = 0;
    if (!first_)
        return false;
    return second_ ? solveTwo(target) : solveOne(target);
}

bool CRotateAngleCalculator::solveOne(const txpos& t)
{
    const txpos d{0, 0, 1};
    double theta = 0.0;
    bool valid = first_->canTurn(d, t) && !first_->numericOnly && first_->angleBetween(d, t, &theta);
    if (!general_) {
        // The entry is stored even when the axis cannot reach the target, so its valid flag must
        // be read along with the angle.
        solutions_[count_++] = {theta, valid, 0.0, false};
        return valid;
    }
    txpos n, target;
    if (unit(first_->direction, &n) && unit(t, &target) && generalOne(n, d, target, &theta)) {
        add(theta, 0.0);
        solutions_[0].secondValid = true;
        valid = true;
    }
    return valid;
}

bool CRotateAngleCalculator::solveTwo(const txpos& t)
{
    const txpos d{0, 0, 1};
    double t1 = 0.0, t2 = 0.0, t1b = 0.0, t2b = 0.0;
    bool valid = false;
    // The closed forms use t as given and so expect a unit vector; the general solve below
    // normalises its own copy.
    if (first_->firstAngle(second_->code, t, &t1)) {
        const bool numeric = second_->numericOnly;
        if (!numeric)
            second_->angleBetween(posMultiM4x4(d, first_->rotation(t1)), t, &t2);
        first_->secondSolution(t1, second_, &t1b);
        valid = !numeric && second_->angleBetween(posMultiM4x4(d, first_->rotation(t1b)), t, &t2b);
        // Both pairs are stored even if valid is false. In general mode they are not stored and
        // only the verdict is carried on.
        if (!general_) {
            add(t1, t2);
            add(t1b, t2b);
        }
    }
    if (!general_)
        return valid;
    txpos n, m, target;
    if (!unit(first_->direction, &n) || !unit(second_->direction, &m) || !unit(t, &target))
        return valid;
    if (1.0 - std::fabs(slvec::Dot(n, m)) < kParallel)
        return valid; // parallel axes reach nothing a single one does not
    GeneralSolution found[kMaxSolutions];
    int kept = 0;
    double firsts[kMaxSolutions / 2];
    int candidates = 0;
    // A first axis along the tool cannot move it, so 0 stands for every first angle.
    if (1.0 - std::fabs(slvec::Dot(n, d)) < kParallel) {
        firsts[candidates++] = 0.0;
    } else {
        candidates = firstAngles(n, m, d, target, firsts);
    }
    for (int i = 0; i < candidates; ++i) {
        const txpos v = turned(d, firsts[i], n);
        // The first turn only matches the component along m; this angle does the rest, and the
        // distance confirms that the tool really lands on the target.
        const double second = signedAngle(m, v, target);
        const double distance = slvec::Length(slvec::Sub(turned(v, second, m), target));
        if (!withinRange(second) || distance > kGeneralReach)
            continue;
        const GeneralSolution s{firsts[i], second, distance};
        if (std::none_of(found, found + kept, [&s](const GeneralSolution& k) { return sameSolution(k, s); }))
            found[kept++] = s;
    }
    if (kept == 0)
        return valid;
    count_ = 0;
    for (int i = 0; i < kept; ++i)
        add(found[i].first, found[i].second);
    return true;
}
