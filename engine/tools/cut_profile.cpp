// The height-grid profile of the current milling tool: tip levels by tool kind, the
// edge-length and tool-length levels, and the holder levels above the tool length.
#include "tools/cut_profile.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/engine_state.h"
#include "core/message_list.h"
#include "mchdef/mch_definition.h"
#include "motion/motion_state.h"
#include "tools/channel_tools.h"
#include "tools/cut_profile_sections.h"
#include "txl_holder.h"
#include "txl_magazine.h"
#include "txl_tool.h"
#include "txl_types.h"
#include "txl_toolshape.h"
#include "core/engine_status.h"
#include "tx_math.h"

namespace {

constexpr double kSqrt3 = 1.7320508075688772;
constexpr double kGuard = 0.00001;
constexpr double kEps = 1e-10;
constexpr int kLastLevel = kProfileLevels - 1;
constexpr double kSame = 1e300;
constexpr double kKindFactor = 100000000.0;
constexpr int32_t kArcLetter = 'R';
// The bull-nose rule with a neck as wide as the tool (tapered tools cut as bull-noses).
constexpr int32_t kToolBullnoseNeckless = -kToolBullnose;
constexpr long kMsgLengthBelowProfile = -7908;
constexpr long kMsgToolExtended = 9410;
constexpr int32_t kToolExtendedFunction = 141;
constexpr int32_t kLengthTableFunction = 142;

struct Level {
    double r, z, above, below; // radius, height, normal angles in degrees
    int16_t kind;
    double h = -1.0;           // hexagon radius; -1: r + (H - R)
    double hexZ = kSame;       // hexagon height; default: z
    double hexAbove = kSame;   // normal angles of the hexagon outline; default: the round ones
    double hexBelow = kSame;
};

// The running state of one build.
struct Builder {
    CutToolProfile& p;
    double R, H;
    int count = 1; // levels written
    bool edgeWritten = false;

    void Write(int i, const Level& l, bool guarded)
    {
        if (i > kLastLevel)
            return;
        const double h = l.h >= 0.0 ? l.h : l.r + (H - R);
        double z = l.z, hz = l.hexZ < kSame ? l.hexZ : l.z;
        if (guarded && i > 0) {
            if (z == p.z[i - 1])
                z += kGuard;
            if (hz == p.hexZ[i - 1])
                hz += kGuard;
        }
        const double cb = std::cos(l.below * kDegToRad);
        Ring(p.ring[i], kProfileRing, l.r);
        Ring(p.ringNormalBelow[i], kProfileRing, cb);
        Ring(p.hexRing[i], kProfileHex, h);
        Ring(p.hexNormalBelow[i], kProfileHex, cb);
        p.z[i] = z, p.hexZ[i] = hz;
        p.sinBelow[i] = std::sin(l.below * kDegToRad);
        p.hexSinBelow[i] = l.hexBelow < kSame ? std::sin(l.hexBelow * kDegToRad) : p.sinBelow[i];
        SetAbove(i, l.above, l.hexAbove);
        p.levelKind[i] = l.kind;
        count = std::max(count, i + 1);
    }
    // The normal above level i (degrees); the hexagon's sine may differ (kSame: the same).
    void SetAbove(int i, double above, double hexAbove = kSame)
    {
        const double ca = std::cos(above * kDegToRad);
        Ring(p.ringNormalAbove[i], kProfileRing, ca);
        Ring(p.hexNormalAbove[i], kProfileHex, ca);
        p.sinAbove[i] = std::sin(above * kDegToRad);
        p.hexSinAbove[i] = hexAbove < kSame ? std::sin(hexAbove * kDegToRad) : p.sinAbove[i];
    }
    // n points of radius r evenly round the axis: x values first, then y values.
    static void Ring(double* ring, int n, double r)
    {
        const double step = 360.0 / n;
        for (int k = 0; k < n; ++k)
            ring[k] = r * std::cos(step * k * kDegToRad), ring[n + k] = r * std::sin(step * k * kDegToRad);
    }
    // Appends a level; past the last level nothing is written and the last index returned.
    int Add(const Level& l, bool guarded = true)
    {
        const int i = count;
        Write(i, l, guarded);
        return std::min(i, kLastLevel);
    }
    void Edge(int i)
    {
        p.edgeLevel = i;
        edgeWritten = true;
    }
    double Radius(int i) const { return std::hypot(p.ring[i][0], p.ring[i][kProfileRing]); }
    double HexRadius(int i) const { return std::hypot(p.hexRing[i][0], p.hexRing[i][kProfileHex]); }
};

void Reset(Builder& b)
{
    CutToolProfile& p = b.p;
    p.levelCount = p.edgeLevel = p.tipEnd = p.holderStart = 0;
    std::fill(std::begin(p.levelKind), std::end(p.levelKind), kLevelPlain);
    b.Write(0, {0, 0, -90, -90, kLevelPlain, 0.0}, false);
    b.count = 1;
}

double KindOf(const CuttingData& c) { return std::trunc(c.toolValue / kKindFactor); }

// Writes the kind a rule actually used back into the path's record: kind x 1e8 + number.
void RecordKind(CuttingData& c, int32_t kind)
{
    const double number = c.toolValue - KindOf(c) * kKindFactor;
    c.toolValue = kind * kKindFactor + number;
}

// The tip rules by kind. They share the builder's running radii and may lengthen E and L.
struct TipRules {
    Builder& b;
    CuttingData& c;
    double R, H, E, L;

    void Flat()
    {
        RecordKind(c, kToolFlat);
        b.Add({R, 0, 0, -90, kLevelCorner}, false);
    }
    void Mill()
    {
        RecordKind(c, kToolMill);
        b.Add({R, 0, 0, -90, kLevelCorner}, false);
        b.Edge(b.Add({R, E, 90, 0, kLevelCorner}));
        b.Add({0.8 * R, E, 0, 90, kLevelCorner, 0.8 * H});
    }
    void Ball()
    {
        RecordKind(c, kToolBall);
        if (L <= R)
            L = 1.05 * R;
        if (E <= R)
            E = 1.025 * R;
        b.Write(0, {0, 0, -90, -90, kLevelArcStep, 0.0, -(H - R)}, false);
        for (int j = 1; j <= 8; ++j) {
            const double t = 10.0 * j * kDegToRad;
            b.Add({R * std::sin(t), R * (1 - std::cos(t)), 10.0 * j - 90, 10.0 * j - 90, kLevelArcStep,
                   H * std::sin(t), H * (1 - std::cos(t)) - (H - R)});
        }
        b.Add({R, R, 0, 0, kLevelCorner, H, R});
    }
    // A rounded (Vc > 0) or hollow (Vc < 0) corner of radius |Vc| and a neck of f R above
    // the cutting edge; the bull-nose kind itself leaves the edge level to the common part.
    void Bullnose(double vc, double neck, bool ownKind)
    {
        if (vc > R)
            return Ball();
        if (vc == 0)
            return Mill();
        RecordKind(c, kToolBullnose);
        const double a = std::fabs(vc);
        if (L <= vc)
            L = 1.05 * vc;
        if (E <= vc)
            E = 1.025 * vc;
        const double r1 = R - a;
        b.Add({r1, 0, vc > 0 ? -90.0 : 0.0, -90, kLevelArcStep, H - a}, false);
        for (int j = 1; j <= 6; ++j) {
            const double t = 15.0 * j;
            if (vc > 0)
                b.Add({r1 + a * std::sin(t * kDegToRad), a * (1 - std::cos(t * kDegToRad)), t - 90, t - 90, kLevelArcStep});
            else
                b.Add({r1 + a * (1 - std::cos(t * kDegToRad)), a * std::sin(t * kDegToRad), j == 6 ? 0 : -t, -t, kLevelArcStep});
        }
        b.Add({R, a, 0, 0, kLevelCorner});
        const int edge = b.Add({R, E, 90, 0, kLevelCorner});
        if (!ownKind)
            b.Edge(edge);
        b.Add({neck * R, E, 0, 90, kLevelCorner, neck * H});
    }
    void Tapered(double va, double vl, double vc)
    {
        if (va == 0) {
            if (vc == 0)
                return Flat();
            if (vc > 0)
                return Bullnose(vc, 1.0, false);
            return Mill();
        }
        RecordKind(c, kToolTapered);
        if (R < 0.001)
            R = 0.001, H = 0.0011547005383792516, b.R = R, b.H = H;
        const double ta = std::tan(va * kDegToRad);
        double rt = R + vl * ta;
        if (vc == 0) {
            b.Add({R, 0, -va, -90, kLevelCorner}, false);
        } else if (vc > 0) {
            const double w = 45 - va / 2, s = 2 * w / 6, d = vc * std::tan(w * kDegToRad);
            b.p.cornerStepDegrees = s;
            b.Add({R - d, 0, -90, -90, kLevelArcStep, H - d});
            for (int j = 2; j <= 7; ++j) {
                const double t = (j - 1) * s;
                b.Add({(R - d) + vc * std::sin(t * kDegToRad), vc * (1 - std::cos(t * kDegToRad)), t - 90, t - 90, kLevelArcStep});
            }
        } else {
            // the hollow runs from upright at the tip into the taper: its normal turns with it
            const double a = -vc, s = va / 6;
            b.p.cornerStepDegrees = s;
            b.Add({R, 0, 0, -90, kLevelArcStep}, false);
            for (int j = 2; j <= 7; ++j) {
                const double t = (j - 1) * s;
                b.Add({R + a * (1 - std::cos(t * kDegToRad)), a * std::sin(t * kDegToRad), -t, -t, kLevelArcStep});
            }
            rt = R + a * (1 - std::cos(va * kDegToRad)) + (vl - a * std::sin(va * kDegToRad)) * ta;
        }
        if (std::fabs(vl - E) <= kEps) {
            b.Edge(b.Add({rt, vl, 0, -va, kLevelCorner}));
        } else if (vl < E) {
            b.Add({rt, vl, 0, -va, kLevelCorner});
        } else {
            const double f = E / vl, ht = rt + (H - R);
            b.Edge(b.Add({R + (rt - R) * f, E, -va, -va, kLevelCorner, H + (ht - H) * f}));
            b.Add({rt, vl, 0, -va, kLevelCorner});
        }
    }
    // Two tapers: the first of angle Vc over the height Vd, the second of Va over Vl.
    void StepTaper()
    {
        const double first = c.valueC, firstLength = c.valueD, second = c.angleValue, secondLength = c.lengthValue;
        b.p.levelKind[0] = kLevelCorner;
        const double r2 = R + firstLength * std::tan(first * kDegToRad), rt = r2 + secondLength * std::tan(second * kDegToRad);
        b.Add({R, 0, -first, -90, kLevelCorner});
        b.Add({r2, firstLength, -second, -first, kLevelCorner});
        if (E <= firstLength + secondLength) {
            const double e = std::max(E - firstLength, 0.0);
            const double r = secondLength > 0 ? r2 + (rt - r2) * e / secondLength : r2;
            b.Edge(b.Add({r, firstLength + e, -second, -second, kLevelCorner}));
        }
        b.Add({rt, firstLength + secondLength, 0, -second, kLevelCorner});
    }
    // The head of height E with corners of radius Vd under a neck of diameter Vc.
    void TSlot()
    {
        const double vd = c.valueD, neck = c.valueC / 2, base = R - vd;
        b.Add({base, 0, -90, -90, kLevelArcStep}, false);
        for (int j = 1; j <= 6; ++j) {
            const double t = 15.0 * j;
            b.Add({base + vd * std::sin(t * kDegToRad), vd * (1 - std::cos(t * kDegToRad)), t - 90, t - 90, kLevelArcStep}, false);
        }
        if (std::fabs(E - 2 * vd) > kEps)
            b.Add({R, E - vd, 0, 0, kLevelCorner}, false);
        for (int j = 1; j <= 6; ++j) {
            const double t = 15.0 * j;
            b.Add({base + vd * std::cos(t * kDegToRad), (E - vd) + vd * std::sin(t * kDegToRad), t, t, kLevelArcStep}, false);
        }
        b.Edge(b.Add({neck, E, 0, 90, kLevelCorner, 2 * neck / kSqrt3}, false));
        b.Add({neck, L, 0, 0, kLevelCorner, 2 * neck / kSqrt3}, false);
    }
    // A double cone from the tip diameter Vd out to the full diameter at E / 2 and back.
    void TSlot2()
    {
        const double tip = c.valueD / 2, neck = c.valueC / 2, hd = 2 * tip / kSqrt3;
        const double g = std::atan2(E / 2, R - tip) / kDegToRad - 90, gh = std::atan2(E / 2, H - hd) / kDegToRad - 90;
        b.Add({tip, 0, g, -90, kLevelCorner, hd, 1e300, gh, -90}, false);
        b.Add({R, E / 2, -g, g, kLevelCorner, H, 1e300, -gh, gh}, false);
        b.Add({tip, E, 90, -g, kLevelCorner, hd, 1e300, 90, -gh}, false);
        b.Edge(b.Add({neck, E, 0, 90, kLevelCorner, 2 * neck / kSqrt3}, false));
        b.Add({neck, L, 0, 0, kLevelCorner, 2 * neck / kSqrt3}, false);
    }
    void Tap()
    {
        const double h = std::fabs(c.valueC * c.valueD) < 0.0001 ? 0.2 * R : c.valueC * c.valueD;
        b.Add({0.8 * R, 0, -45, -90, kLevelCorner, 0.8 * H}, false);
        b.Add({R, h, 0, -45, kLevelCorner, H});
        b.Edge(b.Add({R, E, 0, 0, kLevelCorner}));
    }
    void Bore()
    {
        const double a = std::atan2(E, -0.2 * R) / kDegToRad - 90;
        b.Add({R, 0, a, -90, kLevelCorner, H}, false);
        b.Edge(b.Add({0.8 * R, E, 0, a, kLevelCorner, 0.8 * H}));
    }
    void Drill()
    {
        const double g = std::atan2(E, R) / kDegToRad - 90, gh = std::atan2(E, H) / kDegToRad - 90;
        b.Write(0, {0, 0, g, g, kLevelCorner, 0.0, 1e300, gh, gh}, false);
        for (int j = 1; j <= 3; ++j)
            b.Add({j * R / 3, j * E / 3, j == 3 ? 0 : g, g, kLevelCorner, j * H / 3, 1e300, j == 3 ? 0 : gh, gh});
        b.Edge(3);
    }
};

// The three-axis grid cuts a few kinds as simpler ones: the record takes the values the
// simpler kind reads.
int32_t GridKind(int32_t kind, CuttingData& c, double& R)
{
    switch (kind) {
    case kToolTSlot:
    case kToolBackBore:
        if (std::fabs(c.valueD) < kEps)
            return kToolFlat;
        c.valueC = c.valueD;
        return kToolBullnose;
    case kToolTSlot2: {
        const double tip = c.valueD;
        if (std::fabs(tip) < kEps || std::fabs(tip - 2 * R) < kEps)
            return kToolFlat;
        c.angleValue = 90 - std::atan2(c.edgeLength / 2, R - tip / 2) / kDegToRad;
        c.lengthValue = c.edgeLength;
        c.valueC = 0;
        c.diameter = tip;
        R = tip / 2;
        return kToolTapered;
    }
    case kToolTapered:
        if (c.angleValue < 0)
            return c.valueC == 0 ? kToolFlat : kToolBullnoseNeckless;
        return kind;
    default:
        return kind;
    }
}

// Tip rules of the kinds built; false for a kind without one.
bool TipLevels(Builder& b, int32_t kind, CuttingData& c, double& E, double& L)
{
    TipRules t{b, c, b.R, b.H, E, L};
    switch (kind) {
    case kToolFlat: t.Flat(); break;
    case kToolMill: t.Mill(); break;
    case kToolBall: t.Ball(); break;
    case kToolBullnose: t.Bullnose(c.valueC, 0.8, true); break;
    case kToolBullnoseNeckless: t.Bullnose(c.valueC, 1.0, false); break;
    case kToolTapered: t.Tapered(c.angleValue, c.lengthValue, c.valueC); break;
    case kToolStepTaper: t.StepTaper(); break;
    case kToolTSlot:
    case kToolBackBore: t.TSlot(); break;
    case kToolTSlot2: t.TSlot2(); break;
    case kToolTap: t.Tap(); break;
    case kToolBore: t.Bore(); break;
    case kToolDrill: t.Drill(); break;
    default: return false;
    }
    E = t.E, L = t.L;
    return true;
}

// A corner of a tool's or a holder's outline.
using OutlinePoint = TxlOutlinePoint;

// The arc from a to b (signed radius, negative clockwise) in (radius, height): its centre,
// start angle and signed sweep in radians. A radius too short for the chord is a half circle.
struct ProfileArc {
    double cr, cz, start, sweep, radius;
};

ProfileArc ArcThrough(const OutlinePoint& a, const OutlinePoint& b, double signedRadius)
{
    const double dr = b.r - a.r, dz = b.z - a.z, chord = std::hypot(dr, dz);
    const double radius = std::max(std::fabs(signedRadius), chord / 2);
    const double rise = std::sqrt(std::max(radius * radius - chord * chord / 4, 0.0));
    const double side = signedRadius >= 0 ? 1.0 : -1.0;
    const double nr = chord > 0 ? -dz / chord : 0, nz = chord > 0 ? dr / chord : 0;
    ProfileArc arc{(a.r + b.r) / 2 + side * nr * rise, (a.z + b.z) / 2 + side * nz * rise, 0, 0, radius};
    arc.start = std::atan2(a.z - arc.cz, a.r - arc.cr);
    double end = std::atan2(b.z - arc.cz, b.r - arc.cr);
    if (side > 0)
        while (end <= arc.start)
            end += 2 * kPi;
    else
        while (end >= arc.start)
            end -= 2 * kPi;
    arc.sweep = end - arc.start;
    return arc;
}

// Normal angle (degrees) at the start of the arc.
double ArcStartNormal(const ProfileArc& arc)
{
    return (arc.sweep >= 0 ? arc.start : arc.start - kPi) / kDegToRad;
}

// The arc's steps as levels (kind 20, unguarded); the last step's normal angles are
// `lastAngle`. Steps at or below E move the edge level up to them.
void ArcSteps(Builder& b, const ProfileArc& arc, double base, double pitch, double lastAngle, double E)
{
    int n = static_cast<int>(std::lround(std::fabs(arc.sweep) / (2 * std::acos(0.9))));
    n = std::max(n, 5);
    for (int j = 1; j <= n && b.count <= kLastLevel; ++j) {
        const double t = arc.start + j * arc.sweep / n;
        const double r = arc.cr + arc.radius * std::cos(t) + pitch, z = base + arc.cz + arc.radius * std::sin(t);
        double a = (arc.sweep >= 0 ? t : t - kPi) / kDegToRad;
        if (j == n)
            a = lastAngle;
        const int i = b.Add({r, z, a, a, kLevelArcStep, 2 * r / kSqrt3, z}, false);
        if (z <= E)
            b.p.edgeLevel = i;
    }
}

// Normal angle (degrees) at the end of the arc.
double ArcEndNormal(const ProfileArc& arc)
{
    const double t = arc.start + arc.sweep;
    return (arc.sweep >= 0 ? t : t - kPi) / kDegToRad;
}

// How an outline walk writes its levels: heights above `base`, radii widened by `pitch`;
// `running` is the normal angle below the first point. A tool's walk also moves the edge
// level up to its straight levels at or below E and ends each arc on the arc's own normal;
// the holder's arcs end on 0 degrees.
struct OutlineWalk {
    double base, pitch, E, running;
    bool tool;
};

void OutlineLevels(Builder& b, const std::vector<OutlinePoint>& points, OutlineWalk w)
{
    OutlinePoint previous{0, 0, 0};
    for (size_t k = 0; k < points.size() && b.count <= kLastLevel; ++k) {
        const OutlinePoint& point = points[k];
        if (std::fabs(point.arcRadius) > kEps) {
            const ProfileArc arc = ArcThrough(previous, point, point.arcRadius);
            w.running = w.tool ? ArcEndNormal(arc) : 0.0;
            ArcSteps(b, arc, w.base, w.pitch, w.running, w.E);
        } else {
            const bool last = k + 1 == points.size();
            double above = 90.0;
            int16_t kind = kLevelPlain;
            if (!last) {
                const OutlinePoint& next = points[k + 1];
                if (std::fabs(next.arcRadius) > kEps) {
                    above = ArcStartNormal(ArcThrough(point, next, next.arcRadius));
                    kind = kLevelArcStep;
                } else {
                    above = std::atan2(next.z - point.z, next.r - point.r) / kDegToRad - 90;
                }
            }
            const int i = b.Add({point.r + w.pitch, w.base + point.z, above, w.running, kind, 2 * point.r / kSqrt3});
            if (w.tool && point.z <= w.E)
                b.p.edgeLevel = i;
            w.running = above;
        }
        previous = point;
    }
}

void HolderLevels(Builder& b, const tagHolderList& holder, const tagToolList* tool, double L, double E,
                  double pitch)
{
    const std::vector<OutlinePoint> points = txlMountedHolderOutline(holder, tool);
    if (points.empty())
        return;
    const int top = b.count - 1;
    const bool open = b.Radius(top) > points[0].r;
    b.p.sinAbove[top] = b.p.hexSinAbove[top] = open ? 1.0 : -1.0;
    std::fill(std::begin(b.p.ringNormalAbove[top]), std::end(b.p.ringNormalAbove[top]), 0.0);
    OutlineLevels(b, points, {L, pitch, E, open ? 90.0 : -90.0, false});
}

// The points of a user-defined tool's outline: its tip line, then its shank line.
std::vector<udefps> UserOutlineItems(const tagToolList* tool)
{
    std::vector<udefps> items;
    if (!tool)
        return items;
    for (long i = 0; i < tool->biteParamCount && i < kTxlBiteSlots; ++i)
        items.push_back(tool->biteParams[i].item);
    for (long i = 0; i < tool->biteParam2Count && i < kTxlBiteSlots; ++i)
        items.push_back(tool->biteParams2[i].item);
    return items;
}

UserOutlineFault OutlineFault(int levels)
{
    if (levels < 1)
        return UserOutlineFault::kNoPoints;
    return levels > kUserOutlineMostLevels ? UserOutlineFault::kTooManyLevels : UserOutlineFault::kNone;
}

// The levels 1 to n just written from a tool's outline end the tool itself (no edge and top
// levels of the common part). False when the outline gave no level or is too fine to be a
// tool.
bool FinishOutlineLevels(Builder& b, const CuttingData& c, int n, bool grid3, bool grid5, double& L)
{
    if (OutlineFault(n) != UserOutlineFault::kNone)
        return false;
    CutToolProfile& p = b.p;
    b.count = n + 1;
    L = p.z[n];
    if (p.edgeLevel == 0)
        p.edgeLevel = n;
    p.tipEnd = n;
    const double top = b.Radius(n);
    if (grid5) {
        for (int i = n - 1; i >= 0; --i)
            if (std::fabs(b.Radius(i) - top) > kEps) {
                p.tipEnd = i + 1;
                break;
            }
    } else if (grid3) {
        for (int i = 0; i <= n; ++i)
            if (2 * b.Radius(i) >= c.diameter - kEps) {
                p.tipEnd = i;
                break;
            }
    }
    return true;
}

// The user-defined tool's levels from its outline.
bool UserDefinedLevels(Builder& b, CuttingData& c, const tagToolList* tool, bool grid3, bool grid5, double& L)
{
    RecordKind(c, kToolUserDef);
    const std::vector<udefps> items = UserOutlineItems(tool);
    const int n = toolRingsFromProfile(b.p, items.data(), static_cast<int>(items.size()), c.edgeLength, grid3);
    return FinishOutlineLevels(b, c, n, grid3, grid5, L);
}

} // namespace

int toolReadProfilePoint(const udefps* list, int start, int end, double limit, bool skipNarrow, ProfilePoint& point)
{
    point.found = false;
    int i = start;
    while (i + 1 < end) {
        if (list[i].letter != 0 || list[i + 1].letter != 0)
            return end; // a coordinate place holding anything else ends the outline
        ProfilePoint read{list[i].value, list[i + 1].value, 0.0, true};
        i += 2;
        if (i < end && list[i].letter == kArcLetter)
            read.arc = list[i++].value;
        if (!std::isfinite(read.x) || !std::isfinite(read.z) || !std::isfinite(read.arc))
            return end;
        if (skipNarrow && read.x < limit)
            continue;
        point = read;
        return i;
    }
    return end;
}

int toolRingsFromProfile(CutToolProfile& p, const udefps* list, int count, double edgeLength, bool skipNarrow)
{
    std::vector<OutlinePoint> points;
    double widest = 0;
    for (int i = 0; i < count;) {
        ProfilePoint point;
        i = toolReadProfilePoint(list, i, count, widest, skipNarrow, point);
        if (!point.found)
            break;
        points.push_back({point.x, point.z, point.arc});
        widest = std::max(widest, point.x);
    }
    Builder b{p, 0.0, 0.0};
    b.count = 1;
    p.edgeLevel = 0;
    OutlineLevels(b, points, {0.0, 0.0, edgeLength, -90.0, true});
    return b.count - 1;
}

ProfileShapeValues toolProfileValues(const tagToolList& r)
{
    switch (r.kind) {
    case kToolBullnose:
    case kToolTapered: return {r.param1, r.param2, r.param3, 0.0};
    case kToolStepTaper: return {r.param3, r.param4, r.param1, r.param2};
    case kToolTSlot:
    case kToolTSlot2:
    case kToolBackBore: return {r.param1, r.param2, r.param3, r.param4};
    default: return {r.param1, r.param2, r.cValue, r.param3};
    }
}

CutToolProfile& toolShapeBlock()
{
    static CutToolProfile profile{};
    return profile;
}

namespace {

bool kindHasNoGridProfile(int32_t kind)
{
    switch (kind) {
    case kToolFaceMill:
    case kToolChamfer:
    case kToolBallTaper: // a tool line of these two gives no taper angle or tip radius
    case kToolFlatTaper: return true;
    default: return kind < kToolFlat || kind > kToolBackBore;
    }
}

} // namespace

UserOutlineFault toolUserOutlineFault(const tagToolList& tool)
{
    if (tool.kind != kToolUserDef)
        return UserOutlineFault::kNone;
    // the walk the profile build makes, on a profile of its own: the engine's profile is
    // the current tool's, and too large for the stack
    static CutToolProfile walked{};
    const std::vector<udefps> items = UserOutlineItems(&tool);
    const bool grid3 = (engState().ncEngineModeFlags & kModeGrid3Axis) != 0;
    return OutlineFault(
        toolRingsFromProfile(walked, items.data(), static_cast<int>(items.size()), tool.edgeLength, grid3));
}

bool toolHasNoGridProfile(const tagToolList& tool)
{
    return kindHasNoGridProfile(tool.kind) || toolUserOutlineFault(tool) != UserOutlineFault::kNone;
}

long toolBuildCutProfile(int32_t channel, int32_t)
{
    CutToolProfile& p = toolShapeBlock();
    CuttingData& c = motPathMotion().cutting;
    int32_t kind = static_cast<int32_t>(KindOf(c));
    Builder b{p, c.diameter / 2, c.diameter / kSqrt3};
    profileFreeSections(p);
    Reset(b);
    const bool gridMode = (engState().ncEngineModeFlags & kModeGrid3Axis) != 0;
    const bool multiAxisGrid = (engState().ncEngineModeFlags & kModeGridMultiAxis) != 0;
    if (gridMode)
        kind = GridKind(kind, c, b.R);
    double E = c.edgeLength, L = c.toolLength;
    if (kind == kToolFaceMill || kind == kToolChamfer) {
        Reset(b); // the grids take no outline from a face mill's or a chamfer tool's solids
        return 0;
    } else if (kind == kToolUserDef) {
        if (!UserDefinedLevels(b, c, toolGetCurrentToolList(channel), gridMode, multiAxisGrid, L)) {
            p.levelCount = 0;
            return kEngFailed;
        }
    } else {
        if (!TipLevels(b, kind, c, E, L)) {
            p.levelCount = 0;
            return kEngFailed;
        }
        p.tipEnd = b.count - 1;
        const int last = b.count - 1;
        if (!b.edgeWritten)
            b.Edge(b.Add({b.Radius(last), E, 0, 0, kLevelCorner, b.HexRadius(last)}));
        const int edge = b.count - 1;
        b.Add({b.Radius(edge), L, -90, 0, kLevelCorner, b.HexRadius(edge)});
    }
    p.holderStart = p.levelCount = b.count;
    if (multiAxisGrid && kind == kToolUserDef) {
        profileSplitCuttingSections(p);
        profileOverlapSections(p, toolGridPitch());
        const tagToolList* tool = toolCurrentEntry();
        if (tool && tool->millShape && tool->millShape->undercut)
            profileBuildAxialSections(p);
    }
    const tagToolMagazine* magazine = toolChannelRecord(channel).magazine;
    tagHolderList* holder =
        magazine ? txlGetHolderList(const_cast<tagToolMagazine*>(magazine), static_cast<long>(c.holderNumber)) : nullptr;
    if (!holder)
        return kEngFailed;
    HolderLevels(b, *holder, toolGetCurrentToolList(channel), L, E, gridMode ? toolGridPitch() : 0.0);
    p.levelCount = std::min(b.count, kProfileLevels);
    if (multiAxisGrid && holder->kind >= kHolderStep && holder->kind <= kHolderCombine)
        profileSplitHolderSections(p);
    if (toolLengthTableSwitch() == 1)
        toolRingsAddLengthRow(channel);
    return 0;
}

int16_t toolLengthTableSwitch() { return mchDef().keywords.holderLengthSwitch; }

void toolRingsAddLengthRow(int32_t channel)
{
    CutToolProfile& p = toolShapeBlock();
    const CuttingData& c = motPathMotion().cutting;
    const long number = static_cast<long>(c.toolValue - KindOf(c) * kKindFactor);
    tagToolMagazine* magazine = toolChannelRecord(channel).magazine;
    const tagToolList* entry = txlExistToolList(magazine, number, L'H');
    const double length = entry ? entry->lengthOffset : 0.0;
    if (length == 0.0 || !std::isfinite(length) || p.levelCount < 1)
        return;
    const int top = p.levelCount - 1;
    if (length < p.z[top]) {
        msgReport(kMsgLengthBelowProfile, -1, msgLocation(kLengthTableFunction, 1), 0);
        return;
    }
    if (p.levelCount >= kProfileLevels)
        return;
    // The top ring goes straight up to the registered length: the old top's face above
    // becomes the wall between the two, the new top is open upward.
    Builder b{p, 0.0, 0.0};
    b.count = p.levelCount;
    const double r = b.Radius(top), h = b.HexRadius(top);
    b.SetAbove(top, 0.0);
    b.Add({r, length, 90, 0, p.levelKind[top], h});
    p.levelCount = b.count;
    msgReport(kMsgToolExtended, -1, msgLocation(kToolExtendedFunction, 0), 0);
}
