// The TOSNUC circle-cutting cycle: the words are checked first, so that a refused block
// cuts nothing; then one circle (lead-in quarter arc, full circle, lead-out quarter arc), or
// an inside pocket of radii growing from I by K to J with depth steps of Q from the R
// level to Z, or the outside pocket of radii shrinking round the X, Y centre.
#include "handlers/tosnuc_circles.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>
#include <string>
#include <vector>

#include "core/message_list.h"
#include "core/run_state.h"
#include "core/modal_state.h"
#include "handlers/arc_geometry.h"
#include "handlers/handler_support.h"
#include "handlers/pos_math.h"
#include "handlers/position_transforms.h"
#include "handlers/radius_comp.h"
#include "mchdef/mch_definition.h"
#include "motion/mof_records.h"
#include "ncdata/block_words.h"
#include "tools/offset_memory.h"
#include "core/engine_status.h"
#include "tx_math.h"

namespace {

constexpr int32_t kLocationTosnuc = 413;
constexpr int32_t kSiteWrongValue = 0, kSiteNegative = 1, kSiteMissing = 2;
constexpr double kSame = 1e-10;
constexpr size_t kParamRapidApproach = 23; // N0300_6
constexpr size_t kParamDepthFirst = 24;    // N0300_7: every radius at one level before the next level
constexpr size_t kParamClearance = 3;      // N0306
constexpr int kOffsetNumbers = 499;
constexpr int kSecondOffsetTable = 500;

struct Refusal {
    const wchar_t* tag;
    int32_t site;
};

struct TosnucCycle {
    bool clockwise = true;
    ArcPlane plane{};
    double offset = 0.0;
    bool rapidApproach = false;
    bool hasClearance = false;
    double clearance = 0.0;
    bool outside = false;
    // pocket forms
    std::vector<double> radii;
    bool hasQ = false, hasC = false;
    double q = 0.0, startLevel = 0.0, r = 0.0, z = 0.0;
    double direction = -1.0; // along the plane's normal
    txpos centre{0, 0, 0};   // outside cutting: from X and Y
};

const BlockWord* presentWord(const BlockWords& words, wchar_t letter)
{
    const BlockWord* w = words.word(letter);
    return w && w->present ? w : nullptr;
}

double valueOf(const BlockWord* w) { return w ? ncScaledValue(*w) : 0.0; }

bool incremental() { return ncModal().incrementalMode == 1; }

long refuse(const Refusal& r)
{
    if (ncInSearchRun()) // the search pass before a run meets the block again
        return kEngFailed;
    ncSetErrorText(r.tag);
    msgReport(kMsgCycleWordRefused, 0, msgLocation(kLocationTosnuc, r.site), 0);
    return kEngFailed;
}

// --- output ------------------------------------------------------------------------------

txpos inPlane(const TosnucCycle& c, double u, double v, double w)
{
    txpos p{0, 0, 0};
    posAt(p, c.plane.u) = u;
    posAt(p, c.plane.v) = v;
    posAt(p, c.plane.w) = w;
    return p;
}

double currentW(const TosnucCycle& c) { return posAt(ncModal().programPos, c.plane.w); }

void putLine(const TosnucCycle& c, double u, double v, bool rapid)
{
    mofPutLine(inPlane(c, u, v, currentW(c)), rapid ? kMotionTypeRapid : kMotionTypeCutting,
               rapid ? kLineKindRapid : kLineKindCutting);
}

void putArc(const TosnucCycle& c, bool clockwise, double u, double v, double cu, double cv)
{
    ArcRecord arc{};
    arc[kArcEndU] = u;
    arc[kArcEndV] = v;
    arc[kArcCentreU] = cu;
    arc[kArcCentreV] = cv;
    arc[kArcEndW] = currentW(c);
    arc[kArcTurns] = 1.0;
    ncArcEndToCentreVector(arc);
    mofPutArc(clockwise ? c.plane.cwKind : c.plane.ccwKind, arc, kMotionTypeCutting, kLineKindCutting);
}

// A move along the plane's normal to w; the modal position follows.
void moveNormal(const TosnucCycle& c, double w, bool rapid)
{
    txpos p = ncModal().programPos;
    posAt(p, c.plane.w) = w;
    mofPutLine(p, rapid ? kMotionTypeRapid : kMotionTypeCutting, rapid ? kLineKindRapid : kLineKindCutting);
    ncSetPositionFromProgram(p.x, p.y, p.z);
}

double clearanceAllowance() { return mchDef().params.reals[kParamClearance]; }

// One circle about the current point: lead-in to P1, quarter arc out to the circle, round
// it, quarter arc back in, and back to the centre.
void ncTosnucCircle(const TosnucCycle& c, double radius, bool hasClearance, double clearance)
{
    const txpos& p = ncModal().programPos;
    const double cu = posAt(p, c.plane.u), cv = posAt(p, c.plane.v);
    const double d = radius - c.offset;
    const double s = c.clockwise ? 1.0 : -1.0;
    const double p1u = cu + d / 2, p1v = cv + s * d / 2;
    if (!hasClearance) {
        putLine(c, p1u, p1v, c.rapidApproach);
    } else if (c.rapidApproach) {
        if (clearance > std::sqrt(2.0) * d / 2 + c.offset + clearanceAllowance()) {
            putLine(c, p1u, p1v, true);
        } else {
            const double inner = clearance - c.offset - clearanceAllowance();
            putLine(c, cu + inner / 2, cv + s * inner / 2, true);
            putLine(c, p1u, p1v, false);
        }
    } else {
        putLine(c, p1u, p1v, false);
    }
    putArc(c, c.clockwise, cu + d, cv, cu + d / 2, cv);
    putArc(c, c.clockwise, cu - d, cv, cu, cv);
    putArc(c, c.clockwise, cu + d, cv, cu, cv);
    putArc(c, c.clockwise, cu + d / 2, cv - s * d / 2, cu + d / 2, cv);
    putLine(c, cu, cv, hasClearance || c.rapidApproach);
}

// Outside cutting of one radius round the cycle's centre, from the current point P:
// a half circle in to the circle, the circle in two halves, and the half circle back out.
void ncTosnucOutsideCircle(const TosnucCycle& c, double radius)
{
    const txpos& p = ncModal().programPos;
    const double pu = posAt(p, c.plane.u), pv = posAt(p, c.plane.v);
    const double cu = posAt(c.centre, c.plane.u), cv = posAt(c.centre, c.plane.v);
    const double du = cu - pu, dv = cv - pv;
    const double angle = std::fabs(du) < 1e-7 ? (dv >= 0 ? 1.0 : -1.0) * kPi / 2 : std::atan2(dv, du);
    const double dist = std::hypot(du, dv);
    const double r = radius + c.offset;
    const double approach = dist - r;
    const double cs = std::cos(angle), sn = std::sin(angle);
    const double nearU = pu + approach * cs, nearV = pv + approach * sn;
    const double midU = pu + approach / 2 * cs, midV = pv + approach / 2 * sn;
    putArc(c, !c.clockwise, nearU, nearV, midU, midV);
    putArc(c, c.clockwise, pu + (r + dist) * cs, pv + (r + dist) * sn, cu, cv);
    putArc(c, c.clockwise, nearU, nearV, cu, cv);
    putArc(c, !c.clockwise, pu, pv, midU, midV);
}

// The circle of radius i of an inside pocket: with a clearance word the first circle clears
// to it and each later one to the circle before; without one no circle has a clearance.
void insideRadius(const TosnucCycle& c, size_t i)
{
    ncTosnucCircle(c, c.radii[i], c.hasClearance, i > 0 ? c.radii[i - 1] : c.clearance);
}

void outsideRadius(const TosnucCycle& c, size_t i) { ncTosnucOutsideCircle(c, c.radii[i]); }

using RadiusCut = void (*)(const TosnucCycle&, size_t);

// --- pockets -----------------------------------------------------------------------------

struct Depths {
    double rLevel = 0.0, total = 0.0;
};

Depths rapidToRLevel(const TosnucCycle& c)
{
    const double w = currentW(c);
    Depths d;
    d.rLevel = incremental() ? w + c.r * c.direction : c.r;
    d.total = incremental() ? c.z : c.z - c.r;
    moveNormal(c, d.rLevel, true);
    return d;
}

// The first cut along the normal; the depth left after it, as a magnitude. A first step
// deeper than the pocket stops at its bottom rather than cutting below it.
double ncTosnucFirstInfeed(const TosnucCycle& c, const Depths& d)
{
    const double w = currentW(c);
    double remaining = 0.0;
    if (!c.hasQ) {
        moveNormal(c, incremental() ? w + c.z * c.direction : c.z, false);
    } else if (incremental() || !c.hasC) {
        const double step = std::min(c.startLevel, std::fabs(d.total));
        moveNormal(c, w + step * c.direction, false);
        remaining = std::fabs(d.total) - step;
    } else {
        moveNormal(c, c.startLevel, false);
        remaining = c.z - c.startLevel;
    }
    return std::fabs(remaining);
}

void stepDown(const TosnucCycle& c, double& remaining)
{
    moveNormal(c, currentW(c) + std::min(c.q, remaining) * c.direction, false);
    remaining -= c.q;
}

// The radii and depth levels of a pocket, in the order the depth-first setting asks for.
void cutPocket(const TosnucCycle& c, RadiusCut cutRadius)
{
    const Depths d = rapidToRLevel(c);
    double remaining = ncTosnucFirstInfeed(c, d);
    if (mchDef().params.flags[kParamDepthFirst]) {
        for (;;) {
            for (size_t i = 0; i < c.radii.size(); ++i)
                cutRadius(c, i);
            if (remaining <= kSame)
                break;
            stepDown(c, remaining);
        }
    } else {
        for (size_t i = 0; i < c.radii.size(); ++i) {
            if (i > 0) {
                moveNormal(c, d.rLevel, true);
                remaining = ncTosnucFirstInfeed(c, d);
            }
            cutRadius(c, i);
            while (remaining > kSame) {
                stepDown(c, remaining);
                cutRadius(c, i);
            }
        }
    }
    moveNormal(c, d.rLevel, true);
}

void ncTosnucPocketInside(const TosnucCycle& c) { cutPocket(c, insideRadius); }

void ncTosnucPocketOutside(const TosnucCycle& c) { cutPocket(c, outsideRadius); }

// --- word check --------------------------------------------------------------------------

// Radii from I by K to J, growing inside and shrinking outside; the last one is J.
bool listRadii(TosnucCycle& c, double i, const BlockWord* j, const BlockWord* k)
{
    c.radii = {i};
    if (!j || !k || std::fabs(i - valueOf(j)) <= kSame)
        return true;
    const double last = valueOf(j), step = valueOf(k);
    const double count = std::ceil(std::fabs(last - i) / step - kSame);
    if (count >= kTosnucMaxPasses)
        return false;
    const double sign = last > i ? 1.0 : -1.0;
    for (double n = 1; n <= count; ++n)
        c.radii.push_back(n == count ? last : i + sign * n * step);
    return true;
}

double radiusOffset(const BlockWords& words, const KeywordDefinition* def, bool positive)
{
    const BlockWord* d = presentWord(words, L'D');
    const int n = d && d->value >= 1 && d->value < kOffsetNumbers + 1 ? static_cast<int>(d->value) : 0;
    double offset = 0.0;
    if (n >= 1) {
        double first = 0.0, second = 0.0;
        toolGetOffset(OffsetTable::Radius, n, false, &first);
        toolGetOffset(OffsetTable::Radius, n + kSecondOffsetTable, false, &second);
        offset = first + second;
    }
    if (!defMatchName(def, L"radius"))
        offset /= 2;
    return positive ? std::fabs(offset) : offset;
}

// The sense of the cut along the normal axis from the R level through the start level to Z.
bool cutDirection(TosnucCycle& c, const BlockWord* q, Refusal* refusal)
{
    if (!q) {
        c.direction = c.r > c.z ? -1.0 : 1.0;
        return true;
    }
    const double s = c.startLevel;
    if (s < c.r - kSame) {
        if (s > c.z || std::fabs(s - c.z) <= kSame) {
            c.direction = -1.0;
            return true;
        }
        *refusal = {L"(R > C < Z)", kSiteWrongValue};
        return false;
    }
    if (std::fabs(s - c.r) <= kSame) {
        c.direction = s > c.z ? -1.0 : 1.0;
        return true;
    }
    if (s < c.z || std::fabs(s - c.z) <= kSame) {
        c.direction = 1.0;
        return true;
    }
    *refusal = {L"(R < C > Z)", kSiteWrongValue};
    return false;
}

// The pocket words: I, R and Z required (not negative in incremental mode), the start level
// from C or Q, the radii and depth levels within bounds.
bool checkPocketWords(const BlockWords& words, TosnucCycle& c, const BlockWord* i, const BlockWord* j, const BlockWord* k, const BlockWord* q,
                      Refusal* refusal)
{
    if (!i) {
        *refusal = {L"(I)", kSiteMissing};
        return false;
    }
    if (valueOf(i) <= 0) {
        *refusal = {L"(I)", kSiteNegative};
        return false;
    }
    if (i->next && i->next->present) {
        c.hasClearance = true;
        c.clearance = ncScaledValue(*i->next);
    }
    for (auto [letter, tag, value] : {std::tuple{L'R', L"(R)", &c.r}, std::tuple{L'Z', L"(Z)", &c.z}}) {
        const BlockWord* w = presentWord(words, letter);
        if (!w) {
            *refusal = {tag, kSiteMissing};
            return false;
        }
        *value = valueOf(w);
        if (incremental() && *value < 0) {
            *refusal = {tag, kSiteNegative};
            return false;
        }
    }
    posAt(c.centre, c.plane.u) = valueOf(presentWord(words, L'X'));
    posAt(c.centre, c.plane.v) = valueOf(presentWord(words, L'Y'));
    if (!cutDirection(c, q, refusal))
        return false;
    if (!listRadii(c, valueOf(i), j, k)) {
        *refusal = {L"(K)", kSiteWrongValue};
        return false;
    }
    const double depth = std::fabs(incremental() ? c.z : c.z - c.r);
    if (q && depth / c.q >= kTosnucMaxPasses) {
        *refusal = {L"(Q)", kSiteWrongValue};
        return false;
    }
    return true;
}

} // namespace

long ncTosnucCircleWords(const BlockWords& words, int32_t motionCode, const KeywordDefinition* def)
{
    TosnucCycle c;
    c.clockwise = motionCode == kMoveClw;
    c.plane = ncArcPlane(ncModal().planeCode);
    c.outside = defMatchName(def, L"outside") != 0;
    const BlockWord *cw = presentWord(words, L'C'), *q = presentWord(words, L'Q'), *j = presentWord(words, L'J'), *k = presentWord(words, L'K');
    const BlockWord* i = presentWord(words, L'I');
    if (cw && incremental() && valueOf(cw) < 0)
        return refuse({L"(C)", kSiteNegative});
    for (auto [w, tag] : {std::pair{q, L"(Q)"}, std::pair{j, L"(J)"}, std::pair{k, L"(K)"}})
        if (w && valueOf(w) <= 0)
            return refuse({tag, kSiteWrongValue});
    const bool pocket = cw || q || j || k;
    c.offset = radiusOffset(words, def, pocket || c.outside);
    ncRadiusComp().radiusOffsetValue = c.offset;
    c.rapidApproach = (defMatchName(def, L"rapid") != 0) != (mchDef().params.flags[kParamRapidApproach] != 0);
    if (!pocket) {
        const BlockWord* r = presentWord(words, L'R');
        if (!r) {
            if (!ncInSearchRun())
                ncReportBlockMessage(kMsgCircleWithoutRadius, kLocationTosnuc);
            return kEngFailed;
        }
        c.hasClearance = i != nullptr;
        c.clearance = valueOf(i);
        ncTosnucCircle(c, valueOf(r), c.hasClearance, c.clearance);
        return 0;
    }
    if (cw && !q)
        return refuse({L"(C)", kSiteMissing});
    c.hasQ = q != nullptr;
    c.hasC = cw != nullptr;
    c.q = valueOf(q);
    c.startLevel = cw ? valueOf(cw) : c.q;
    Refusal refusal{};
    if (!checkPocketWords(words, c, i, j, k, q, &refusal))
        return refuse(refusal);
    if (c.outside)
        ncTosnucPocketOutside(c);
    else
        ncTosnucPocketInside(c);
    return 0;
}
